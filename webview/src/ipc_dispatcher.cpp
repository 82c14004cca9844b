#include "ipc_dispatcher.hpp"

#include <exception>
#include <utility>

#include "bridge_script.hpp"
#include "ipc_message.hpp"

namespace tq::webview {

IpcDispatcher::IpcDispatcher(InvokeHandler handler, std::string key)
    : handler_(std::move(handler)), key_(std::move(key)) {}

void IpcDispatcher::dispatch(std::string_view page_uri, std::string_view text, const InvokeResponder& responder) const {
  // Only the app's own page may talk to the host, and of its frames only the top one, whose
  // bridge alone puts the launch's key in front of its messages.
  const auto body = message_after_key(text, key_);
  if (!is_app_origin(page_uri) || !body) {
    responder.reject("IPC is not available to this page");
    return;
  }
  auto message = parse_ipc_message(*body);
  if (!message) {
    responder.reject(message.error());
    return;
  }
  bool handled = false;
  if (handler_) {
    try {
      handled = handler_(InvokeRequest{message->name, std::move(message->payload), responder});
    } catch (const std::exception& e) {
      responder.reject(e.what());
      return;
    }
  }
  if (!handled && !responder.answered()) responder.reject(command_not_found_text(message->name));
}

}  // namespace tq::webview
