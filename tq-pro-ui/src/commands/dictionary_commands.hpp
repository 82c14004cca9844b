#pragma once
// Commands over the user dictionary.
#include <string_view>

#include "commands/command_handler.hpp"

namespace tq::pro {

// The key save_user_dictionary reads its one argument from.
inline constexpr std::string_view save_user_dictionary_key = "dict";

void run_load_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions& options);
void run_save_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
