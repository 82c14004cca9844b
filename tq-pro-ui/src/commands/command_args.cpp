#include "commands/command_args.hpp"

#include <cstdint>
#include <variant>

#include "tq/api/json/messages.hpp"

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

namespace tq::pro {
namespace {

// How the decoders name a value they did not expect.
std::string describe(const nlohmann::json& value) {
  using Kind = nlohmann::json::value_t;
  switch (value.type()) {
    case Kind::boolean: return api::json::describe_bool(value.get<bool>());
    case Kind::number_unsigned: return api::json::describe_unsigned(value.get<std::uint64_t>());
    case Kind::number_integer: return api::json::describe_signed(value.get<std::int64_t>());
    case Kind::number_float: return api::json::describe_float(value.get<double>());
    case Kind::string: return api::json::describe_string(value.get_ref<const std::string&>());
    case Kind::array: return api::json::describe_sequence();
    case Kind::object: return api::json::describe_map();
    default: return api::json::describe_null();
  }
}

}  // namespace

std::expected<bool, std::string> decode_boolean(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return std::unexpected(api::json::invalid_type(describe(value), "a boolean"));
}

}  // namespace tq::pro
