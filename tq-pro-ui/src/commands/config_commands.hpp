#pragma once
// Commands over the configuration and the start-up snapshot of the shared folder.
#include <string_view>

#include "commands/command_handler.hpp"

namespace tq::pro {

// The key save_config reads its one argument from.
inline constexpr std::string_view save_config_key = "config";

void run_bootstrap_state(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_load_config(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_save_config(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_runtime_info(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
