#pragma once
// The one operation every web-view host backend provides (src/<backend>/runner.cpp): open the
// context's window, serve its assets, carry IPC to the handler, and run the event loop.
#include <expected>

#include "tq/webview/builder.hpp"

namespace tq::webview {

struct RunOptions {
  AppContext context;
  InvokeHandler handler;
  bool automation = false;  // only ever set in builds with the WebDriver path
};

[[nodiscard]] std::expected<void, RunError> run_application(RunOptions options);

}  // namespace tq::webview
