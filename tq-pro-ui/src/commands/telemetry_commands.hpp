#pragma once
// Commands over the telemetry opt-out.
#include "commands/command_handler.hpp"

namespace tq::pro {

void run_telemetry_is_enabled(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_telemetry_set_enabled(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
