#pragma once
// Commands over the runtime's status file and the commands written for it.
#include "commands/command_handler.hpp"

namespace tq::pro {

void run_load_runtime_status(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_pause_runtime(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_resume_runtime(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_toggle_runtime_pause(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_reload_runtime_config(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_quit_runtime(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
