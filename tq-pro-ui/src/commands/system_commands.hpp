#pragma once
// Commands over the console's own start-up state and the machine's running programs.
#include "commands/command_handler.hpp"

namespace tq::pro {

void run_launch_options(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_list_running_processes(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
