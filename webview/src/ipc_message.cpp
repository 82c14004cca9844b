/*
 * Parses the bridge's JSON messages into a command name and either raw bytes or an arguments
 * document. It also builds the host's not-found text and tests whether a URI lies in the app
 * origin.
 */
#include "ipc_message.hpp"

namespace tq::webview {

using api::json::Document;
using api::json::Value;
using api::json::ValueKind;

std::expected<IpcMessage, std::string> parse_ipc_message(std::string_view text) {
  std::optional<Document> message = Document::parse(text);
  if (!message || !message->root().is_object()) return std::unexpected("malformed IPC message");
  const Value root = message->root();
  const auto cmd = root.find("cmd");
  if (!cmd || !cmd->is_string()) return std::unexpected("IPC message without a command name");
  IpcMessage out{std::string(cmd->string()), Document()};
  // When both are present, bytes wins and args is ignored; with neither, the payload stays a
  // default Document.
  if (const auto bytes = root.find("bytes")) {
    if (!bytes->is_array()) return std::unexpected("malformed IPC bytes payload");
    RawBytes raw;
    raw.reserve(bytes->size());
    for (const Value b : bytes->items()) {
      // Each element must be an unsigned integer no greater than 255, so a -1, 1.5 or 256 anywhere
      // rejects the whole message.
      if (b.kind() != ValueKind::Unsigned || b.unsigned_value() > 255) return std::unexpected("malformed IPC bytes payload");
      raw.push_back(static_cast<std::uint8_t>(b.unsigned_value()));
    }
    out.payload = std::move(raw);
  } else if (const auto args = root.find("args")) {
    // The arguments stay in the message's own document, which now stands for them alone.
    message->narrow_to(*args);
    out.payload = std::move(*message);
  }
  return out;
}
std::string command_not_found_text(std::string_view name) {
  std::string text = "Command ";
  text += name;
  text += " not found";
  return text;
}

bool is_app_origin(std::string_view uri) {
  if (!uri.starts_with(app_origin)) return false;
  const std::string_view rest = uri.substr(app_origin.size());
  // The origin must end at a path, query or fragment, so the origin followed by '.other' or
  // ':8080' is refused.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace tq::webview
