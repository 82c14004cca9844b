#pragma once
// The console's one IPC handler: the table of the page's commands.
#include "launch_options.hpp"
#include "tq/webview/invoke_request.hpp"

namespace tq::pro {

// Runs the named command and answers the request; returns false, leaving the request
// unanswered, when the name is not one of the table's.
bool invoke_dispatch(webview::InvokeRequest request, const LaunchOptions& options);

}  // namespace tq::pro
