#pragma once
// Commands over the user dictionary.
#include "commands/command_handler.hpp"

namespace tq::pro {

void run_load_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_save_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
