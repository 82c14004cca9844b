/*
 * Runs the GTK application that hosts the single web view. run checks the display and identifier,
 * builds an ephemeral web context with the app scheme, the bridge script and a reply-capable
 * message handler, then enters the event loop. Activation opens the window, or, in automation
 * mode, waits for the driver's session to ask for it. Scheme requests are answered from the
 * context's asset table through respond_to_asset_request, and each posted message goes through the
 * IpcDispatcher, whose responder settles the page's promise. The Runner is the user data of every
 * signal it connects, so it lives on run_application's stack for the whole event loop.
 */
#include "runner.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "asset_responder.hpp"
#include "bridge_script.hpp"
#include "ipc_dispatcher.hpp"
#include "ipc_message.hpp"
#include "message_heap.hpp"
#include "tq/platform/environment.hpp"

namespace tq::webview {
namespace {

// WebKit's script message handler: registered, connected and reached from the page under this one
// name. Its postMessage answers with a promise of the reply, as the bridge's post call must.
constexpr char message_handler_name[] = "tqipc";

// The post call is the handler's postMessage bound to the handler, or a false value when
// window.webkit or the handler is absent, in which case the bridge does not install itself.
std::string bridge_post_call() {
  return std::string("((h) => h && h.postMessage.bind(h))(window.webkit && window.webkit.messageHandlers && "
                     "window.webkit.messageHandlers.") +
         message_handler_name + ")";
}

// Keeps a page's pending reply (and the script context it answers into) until it is answered.
struct PendingReply {
  // Takes its own reference on both the reply and the context, so they stay valid after the signal
  // handler returns and until the responder answers.
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  // Drops exactly the references the constructor took; copying is deleted so each is released
  // once.
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

// Owns the GApplication, the web context and the content manager for one run, and tracks the
// single view and window.
class Runner {
 public:
  // Member order matters here: opts_ is declared before ipc_, so it is initialised first and its
  // handler can then be moved into the dispatcher, together with a fresh key for this launch.
  explicit Runner(RunOptions options)
      : opts_(std::move(options)), ipc_(std::move(opts_.handler), new_bridge_key()) {}
  // Releases only what was created; each pointer stays null when run returned before creating it.
  ~Runner() {
    if (ucm_) g_object_unref(ucm_);
    if (web_) g_object_unref(web_);
    if (app_) g_object_unref(app_);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  std::expected<void, RunError> run() {
    // Without a display, the error names the DISPLAY value, e.g. 'failed to open the display :0',
    // or says it is unset.
    if (!gtk_init_check(nullptr, nullptr)) {
      std::string why = "failed to open the display";
      if (const auto d = platform::environment_variable("DISPLAY"); d && !d->empty()) why += " " + *d;
      else why += " (DISPLAY is not set)";
      return std::unexpected(RunError{why});
    }
    const std::string& id = opts_.context.identifier;
    // Checked first, so an invalid identifier ends the run with an error before anything is
    // created.
    if (!g_application_id_is_valid(id.c_str())) {
      return std::unexpected(RunError{"invalid application identifier \"" + id + "\""});
    }
    // The web context, scheme and bridge exist before the application does, so they are ready when
    // activation opens the window.
    set_up_web_context();
    // NON_UNIQUE lets each launch run as its own instance instead of handing off to one already
    // running.
    app_ = gtk_application_new(id.c_str(), G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                       static_cast<Runner*>(self)->on_activate();
                     }),
                     this);
    // No arguments are passed, so GApplication parses no command line; a nonzero exit status
    // becomes an error.
    const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
    if (status != 0) return std::unexpected(RunError{"the event loop ended with status " + std::to_string(status)});
    return {};
  }

 private:
  // Only the first window config is used; Builder::run refuses a context that has none.
  const WindowConfig& window_config() const { return opts_.context.window_configs.front(); }

  void set_up_web_context() {
    // Ephemeral: nothing the page stores is kept on disk between launches.
    web_ = webkit_web_context_new_ephemeral();
    const std::string scheme(app_scheme);
    webkit_web_context_register_uri_scheme(
        web_, scheme.c_str(),
        +[](WebKitURISchemeRequest* request, gpointer self) { static_cast<Runner*>(self)->on_scheme_request(request); },
        this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_);
    // Marking the scheme secure and CORS-enabled lets the page treat its own origin as a secure
    // context and make cross-origin requests to it.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    ucm_ = webkit_user_content_manager_new();
    // The bridge goes only into the top frame and runs before any page script, so it defines
    // window.__TQ_IPC__ first; its key comes from the dispatcher, so both sides check the same
    // key.
    WebKitUserScript* script =
        webkit_user_script_new(bridge_script(ipc_.key(), bridge_post_call()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm_, script);
    webkit_user_script_unref(script);
    // Registered with reply support so the page's postMessage returns a promise; nullptr selects
    // the page's default script world.
    webkit_user_content_manager_register_script_message_handler_with_reply(ucm_, message_handler_name, nullptr);
    // The detailed signal name means only messages for this handler reach on_ipc_message.
    const std::string signal = std::string("script-message-with-reply-received::") + message_handler_name;
    g_signal_connect(ucm_, signal.c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self) -> gboolean {
                       static_cast<Runner*>(self)->on_ipc_message(value, reply);
                       // TRUE tells WebKit the reply has been taken and will be answered, here
                       // later through the responder.
                       return TRUE;
                     }),
                     this);
#if defined(TQ_WEBDRIVER)
    // Automation is switched on only in WebDriver builds and only when the builder asked for it.
    if (opts_.automation) {
      webkit_web_context_set_automation_allowed(web_, TRUE);
      g_signal_connect(web_, "automation-started",
                       G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                         static_cast<Runner*>(self)->on_automation_started(session);
                       }),
                       this);
    }
#endif
  }

  void on_activate() {
    // Activation can be signalled more than once; only the first one acts.
    if (activated_) return;
    activated_ = true;
    // In automation mode no window opens here; the hold keeps the loop running without one until
    // create-web-view releases it.
    if (opts_.automation) {
      g_application_hold(G_APPLICATION(app_));  // until the driver's session asks for the window
      return;
    }
    open_window(false);
  }

#if defined(TQ_WEBDRIVER)
  // Identifies the app to the driver session by a fixed name and the context's version, then lets
  // the session open the one window.
  void on_automation_started(WebKitAutomationSession* session) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "tq-pro-ui");
    const SemVer& v = opts_.context.version;
    webkit_application_info_set_version(info, static_cast<guint64>(v.major), static_cast<guint64>(v.minor),
                                        static_cast<guint64>(v.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                       auto* runner = static_cast<Runner*>(self);
                       // A second request while a view exists gets none.
                       if (runner->view_ != nullptr) return nullptr;  // one window only
                       WebKitWebView* view = runner->open_window(true);
                       // Balances the hold from on_activate; from here the open window keeps the
                       // application running.
                       g_application_release(G_APPLICATION(runner->app_));
                       return view;
                     }),
                     this);
  }
#endif

  // Builds the view on the shared context and content manager, wraps it in a window shaped by the
  // first window config, connects the close paths and loads the configured page. It returns the
  // view for the automation session.
  WebKitWebView* open_window(bool automated) {
    const WindowConfig& cfg = window_config();
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(settings, cfg.devtools);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_, "user-content-manager",
                                              ucm_, "settings", settings, "is-controlled-by-automation",
                                              automated ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    // view_ is set before the page loads, so on_ipc_message can read the page's address from it.
    view_ = view;

    GtkWidget* window = gtk_application_window_new(app_);
    window_ = GTK_WINDOW(window);
    gtk_window_set_title(window_, cfg.title.c_str());
    gtk_window_set_default_size(window_, static_cast<int>(cfg.width), static_cast<int>(cfg.height));
    GdkGeometry hints{};
    int mask = 0;
    // A minimum is set when either side has one, and the other side then gets 0; e.g. only
    // min_width 400 gives hints of 400 by 0.
    if (cfg.min_width || cfg.min_height) {
      hints.min_width = static_cast<int>(cfg.min_width.value_or(0));
      hints.min_height = static_cast<int>(cfg.min_height.value_or(0));
      mask |= GDK_HINT_MIN_SIZE;
    }
    if (cfg.max_width || cfg.max_height) {
      // A missing maximum side falls back to G_MAXINT16, so only max_width 800 gives 800 by 32767.
      hints.max_width = static_cast<int>(cfg.max_width.value_or(G_MAXINT16));
      hints.max_height = static_cast<int>(cfg.max_height.value_or(G_MAXINT16));
      mask |= GDK_HINT_MAX_SIZE;
    }
    // Hints are applied only when a minimum or maximum was given; otherwise the window keeps GTK's
    // defaults.
    if (mask != 0) gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    gtk_window_set_resizable(window_, cfg.resizable);
    gtk_window_set_decorated(window_, cfg.decorations);
    gtk_window_set_deletable(window_, cfg.closable);
    gtk_window_set_keep_above(window_, cfg.always_on_top);
    gtk_window_set_skip_taskbar_hint(window_, cfg.skip_taskbar);
    if (cfg.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    // A position is used only when both coordinates are given.
    if (cfg.x && cfg.y) gtk_window_move(window_, static_cast<int>(*cfg.x), static_cast<int>(*cfg.y));
    if (cfg.maximized) gtk_window_maximize(window_);
    if (cfg.fullscreen) gtk_window_fullscreen(window_);
    set_icon();

    // Every navigation and new-window request passes through on_decide_policy.
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                       return nullptr;  // the app has exactly one window
                     }),
                     nullptr);
    // Raised when the page closes itself; destroying the window then runs the destroy handler
    // below.
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                       auto* runner = static_cast<Runner*>(self);
                       if (runner->window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(runner->window_));
                     }),
                     this);
    // Clears both pointers, so the close handler, create-web-view and on_ipc_message see no window
    // afterwards.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                       auto* runner = static_cast<Runner*>(self);
                       runner->window_ = nullptr;
                       runner->view_ = nullptr;
                     }),
                     this);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // The address is the app origin, a slash and the configured url, e.g. url 'index.html' loads
    // app_origin + '/index.html', which on_scheme_request serves.
    const std::string uri = std::string(app_origin) + "/" + cfg.url;
    webkit_web_view_load_uri(view, uri.c_str());
    if (cfg.visible) {
      gtk_widget_show_all(window);
      if (cfg.focus) gtk_window_present(window_);
    } else {
      gtk_widget_show(GTK_WIDGET(view));
    }
    return view;
  }

  void set_icon() {
    const RgbaIcon& icon = opts_.context.default_window_icon;
    // The icon is skipped unless both sizes are nonzero and there are exactly width × height × 4
    // bytes, e.g. 1024 bytes for 16 × 16.
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != std::size_t{icon.width} * icon.height * 4) return;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    // RGBA with alpha, 8 bits per channel and a row stride of width × 4; g_bytes_new copied the
    // data and the pixbuf holds its own reference, so the bytes are unreffed right after.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                  static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
    g_bytes_unref(bytes);
    gtk_window_set_icon(window_, pixbuf);
    g_object_unref(pixbuf);
  }

  // Navigation and new windows stay inside the app's own origin.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    // Other decisions, such as responses, get WebKit's default by returning FALSE.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // An address inside the app origin, as is_app_origin checks it, goes ahead; anything else,
    // including no address at all, is ignored, and TRUE marks the decision as made.
    if (uri != nullptr && is_app_origin(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // Answers every request on the app scheme; a missing URI or path is passed as empty, which
  // yields the 404.
  void on_scheme_request(WebKitURISchemeRequest* request) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    SchemeResponse answer =
        respond_to_asset_request(opts_.context.assets, opts_.context.security, uri ? uri : "", path ? path : "");

    // The body moves into a heap vector whose free function deletes it, so GBytes owns the data
    // without a copy and frees it when the stream is done with it.
    auto* heap = new std::vector<std::uint8_t>(std::move(answer.body));
    GBytes* body = g_bytes_new_with_free_func(heap->data(), heap->size(),
                                              +[](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, heap);
    const gsize size = g_bytes_get_size(body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    g_bytes_unref(body);
    // The length comes from the GBytes, e.g. 0 for the 404's empty body.
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), answer.reason.c_str());
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    if (!answer.headers.empty()) {
      SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
      webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
  }

  void on_ipc_message(JSCValue* value, WebKitScriptMessageReply* reply) {
    // PendingReply sits in a shared_ptr captured by the responder's callback, so the reply and
    // context stay alive as long as any copy of that callback, however late the handler answers.
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    InvokeResponder responder([pending](InvokeReply answer) {
      if (answer.ok) {
        // A success reaches the page as a string, which the bridge parses as JSON; a failure
        // becomes the error whose message the bridge rejects with.
        JSCValue* result = jsc_value_new_string(pending->context, answer.body.c_str());
        webkit_script_message_reply_return_value(pending->reply, result);
        g_object_unref(result);
      } else {
        webkit_script_message_reply_return_error_message(pending->reply, answer.body.c_str());
      }
    });
    // The page's address comes from view_, and is empty once the window is gone, which the
    // dispatcher's origin check then rejects.
    const char* page = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    // A non-string message becomes empty text, which lacks the key and is rejected; the string
    // WebKit returns is released with g_free.
    const std::unique_ptr<char, decltype(&g_free)> text(
        jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr, &g_free);
    ipc_.dispatch(page ? page : "", text ? text.get() : "", responder);
    // Counted after dispatch, against the context the message's value lives in.
    message_heap_.after_message(jsc_value_get_context(value));
  }

  RunOptions opts_;
  // const, since dispatch only reads the handler and the key.
  const IpcDispatcher ipc_;
  MessageHeapTrim message_heap_;
  GtkApplication* app_ = nullptr;
  WebKitWebContext* web_ = nullptr;
  WebKitUserContentManager* ucm_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  bool activated_ = false;
};

}  // namespace

std::expected<void, RunError> run_application(RunOptions options) {
  Runner runner(std::move(options));
  return runner.run();
}

}  // namespace tq::webview
