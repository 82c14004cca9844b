#pragma once
// The shape every command handler has: it answers the request before it returns.
#include "launch_options.hpp"
#include "tq/webview/invoke_request.hpp"

namespace tq::pro {

using CommandHandler = void (*)(const webview::InvokeRequest& request, const LaunchOptions& options);

}  // namespace tq::pro
