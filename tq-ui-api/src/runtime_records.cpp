#include "tq/api/runtime_records.hpp"

namespace tq::api {

std::string_view variant_name(RuntimeCommandKind value) {
  switch (value) {
    case RuntimeCommandKind::Pause: return "Pause";
    case RuntimeCommandKind::Resume: return "Resume";
    case RuntimeCommandKind::TogglePause: return "TogglePause";
    case RuntimeCommandKind::ReloadConfig: return "ReloadConfig";
    case RuntimeCommandKind::Quit: return "Quit";
  }
  return {};
}

// Placeholders until the JSON layer lands.
std::string RuntimeStatus::to_json() const { return {}; }
std::expected<RuntimeStatus, std::string> parse_runtime_status_text(std::string_view) {
  return std::unexpected(std::string("not implemented"));
}
std::string runtime_command_to_pretty_json(const RuntimeCommand&) { return {}; }
std::expected<std::string, std::string> RuntimeInfo::to_json() const {
  return std::unexpected(std::string("not implemented"));
}
std::expected<std::string, std::string> bootstrap_state_to_json(const BootstrapState&) {
  return std::unexpected(std::string("not implemented"));
}

}  // namespace tq::api
