#pragma once
// Commands over the configuration and the start-up snapshot of the shared folder.
#include "commands/command_handler.hpp"

namespace tq::pro {

void run_bootstrap_state(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_load_config(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_save_config(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_runtime_info(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
