#pragma once
// The console's one IPC handler: the table of the page's commands.
#include <string_view>
#include <vector>

#include "launch_options.hpp"
#include "tq/webview/invoke_request.hpp"

namespace tq::pro {

// A command of the table and the key of the one argument it reads (empty when it reads none).
struct CommandSignature {
  std::string_view name;
  std::string_view argument_key;
};

// The table's commands, in its order.
std::vector<CommandSignature> command_signatures();

// Runs the named command and answers the request; returns false, leaving the request
// unanswered, when the name is not one of the table's.
bool invoke_dispatch(webview::InvokeRequest request, const LaunchOptions& options);

}  // namespace tq::pro
