/*
 * Thin wrappers that send runtime records through the shared JSON codec in record_schemas.hpp: the
 * command-kind name, status text in and out, and commands, runtime info and bootstrap state out.
 * Status and command text come back as plain strings. Runtime info and bootstrap state return the
 * encoder's expected, so an encoding error reaches the caller.
 */
#include "tq/api/runtime_records.hpp"

#include "record_schemas.hpp"

namespace tq::api {

std::string_view variant_name(RuntimeCommandKind value) { return json::Codec<RuntimeCommandKind>::name_of(value); }

std::string RuntimeStatus::to_json() const { return *json::encode(*this, json::Writer::Layout::Compact); }

std::expected<RuntimeStatus, std::string> parse_runtime_status_text(std::string_view text, json::Utf8Text utf8) {
  return json::parse_text<RuntimeStatus>(text, utf8);
}

std::string runtime_command_to_pretty_json(const RuntimeCommand& command) {
  return *json::encode(command, json::Writer::Layout::Pretty);
}

std::expected<std::string, std::string> RuntimeInfo::to_json() const {
  return json::encode(*this, json::Writer::Layout::Compact);
}

std::expected<std::string, std::string> bootstrap_state_to_json(const BootstrapState& state) {
  return json::encode(state, json::Writer::Layout::Compact);
}

}  // namespace tq::api
