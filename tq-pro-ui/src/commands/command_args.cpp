/*
 * Finds one named argument in a command's invoke payload, and builds every failure as the
 * invalid-args text the page receives.
 */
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

std::expected<api::json::Value, std::string> find_argument(
    const webview::InvokePayload& payload, std::string_view command, std::string_view key) {
  // A raw-bytes payload cannot carry keys, so it is rejected before any lookup.
  const auto* document = std::get_if<api::json::Document>(&payload);
  if (!document) {
    std::string detail = "command ";
    detail += command;
    detail += " expected a value for key ";
    detail += key;
    detail += " but the IPC call used a bytes payload";
    return std::unexpected(invalid_args_text(command, key, detail));
  }
  // Arguments that are not an object hold no key at all.
  if (const auto value = document->root().find(key)) return *value;
  // For example, save_config with key config gives "invalid args `config` for command
  // `save_config`: command save_config missing required key config".
  std::string detail = "command ";
  detail += command;
  detail += " missing required key ";
  detail += key;
  return std::unexpected(invalid_args_text(command, key, detail));
}

}  // namespace tq::pro
