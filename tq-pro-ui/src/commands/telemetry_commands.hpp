#pragma once
// Commands over the telemetry opt-out.
#include <string_view>

#include "commands/command_handler.hpp"

namespace tq::pro {

// The key telemetry_set_enabled reads its one argument from.
inline constexpr std::string_view telemetry_set_enabled_key = "enabled";

void run_telemetry_is_enabled(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_telemetry_set_enabled(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
