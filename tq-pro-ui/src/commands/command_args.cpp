#include "commands/command_args.hpp"

#include <variant>

namespace tq::pro {

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view detail) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += detail;
  return text;
}

std::expected<std::reference_wrapper<const nlohmann::json>, std::string> find_argument(
    const webview::InvokePayload& payload, std::string_view command, std::string_view key) {
  const auto* value = std::get_if<nlohmann::json>(&payload);
  if (!value) {
    std::string detail = "command ";
    detail += command;
    detail += " expected a value for key ";
    detail += key;
    detail += " but the IPC call used a bytes payload";
    return std::unexpected(invalid_args_text(command, key, detail));
  }
  // Arguments that are not an object hold no key at all.
  if (value->is_object()) {
    if (const auto it = value->find(key); it != value->end()) return std::cref(*it);
  }
  std::string detail = "command ";
  detail += command;
  detail += " missing required key ";
  detail += key;
  return std::unexpected(invalid_args_text(command, key, detail));
}

}  // namespace tq::pro
