// The floor for the console's start-up time: a plain GTK window with one web view that loads the
// same embedded page from a custom scheme. A stub bridge carries the page's first IPC request,
// which the program marks by creating "first_ipc" in $XDG_CONFIG_HOME/Quorvel (startup_bench
// watches for it).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "embedded_assets.hpp"

namespace {

// serve answers every request from this table; a path it does not hold gets a not-found error
// instead of a body.
const tq::webview::AssetTable table = tq::pro::embedded_asset_table();

// Injected at document start so window.__TQ_IPC__ exists before the page's own scripts run; invoke
// posts the command name as a string to the "bench" handler and returns a promise that never
// settles, so the page gets no reply to act on.
const char stub_bridge[] =
    "window.__TQ_IPC__ = { invoke: (n) => { window.webkit.messageHandlers.bench.postMessage(String(n));"
    " return new Promise(() => {}); } };";

// The MIME type comes from the suffix alone: anything that is not .html or .css, such as "/app.js"
// or "/logo.svg", is labelled text/javascript.
const char* type_for(const std::string& path) {
  if (path.ends_with(".html")) return "text/html";
  if (path.ends_with(".css")) return "text/css";
  return "text/javascript";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  auto body = table.get(path);
  if (!body) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body is moved to the heap so the GBytes can point at its storage without a copy; the free
  // function deletes the vector when the last reference to the bytes is dropped, which can be
  // after serve returns.
  auto* heap = new std::vector<std::uint8_t>(std::move(*body));
  GBytes* bytes = g_bytes_new_with_free_func(heap->data(), heap->size(),
                                             +[](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, heap);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), type_for(path));
  // Drops this function's references; the memory stream holds its own reference to the bytes, so
  // the data lives on until the stream is released.
  g_bytes_unref(bytes);
  g_object_unref(stream);
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  // Only the first message writes the marker; every later invoke from the page returns here at
  // once.
  static bool marked = false;
  if (marked) return;
  marked = true;
  const char* dir = std::getenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset, nothing is written; the subfolder is not created here, so the
  // stream opens only if it already exists.
  if (dir != nullptr) std::ofstream(std::string(dir) + "/Quorvel/first_ipc") << "1";
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  // An ephemeral context keeps no website data on disk, so each run starts from an empty cache.
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bench");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                               "bench");
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(stub_bridge, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
  // The detailed signal name limits this callback to messages posted to messageHandlers.bench, the
  // name the stub bridge uses.
  g_signal_connect(ucm, "script-message-received::bench", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(ucm, "bench");
  WebKitSettings* settings = webkit_settings_new();
  // TQ_BENCH_ACCELERATED=1 measures the cost of leaving hardware acceleration on.
  const bool accelerated = std::getenv("TQ_BENCH_ACCELERATED") != nullptr;
  webkit_settings_set_hardware_acceleration_policy(
      settings, accelerated ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            ucm, "settings", settings, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 940);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // serve ignores the host "app" and looks only at the path.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://app/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
