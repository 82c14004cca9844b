#pragma once
// The bridge's wire form: the page posts one JSON text per invocation,
// {"cmd": NAME, "args": VALUE} or, for an ArrayBuffer / typed array, {"cmd": NAME, "bytes": [0..255,...]}.
#include <expected>
#include <string>
#include <string_view>

#include "tq/webview/invoke_request.hpp"

namespace tq::webview {

struct IpcMessage {
  std::string name;
  InvokePayload payload;
};

[[nodiscard]] std::expected<IpcMessage, std::string> parse_ipc_message(std::string_view text);

// "Command NAME not found"
[[nodiscard]] std::string command_not_found_text(std::string_view name);

// The app's origin: scheme and host under which the assets are served.
inline constexpr std::string_view app_scheme = "quorvel";
inline constexpr std::string_view app_origin = "quorvel://app";

// True for an address of the app's own origin ("quorvel://app" followed by "/" or nothing).
[[nodiscard]] bool is_app_origin(std::string_view uri);

}  // namespace tq::webview
