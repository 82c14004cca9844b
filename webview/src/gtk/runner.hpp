#pragma once
// The GTK/WebKit event loop behind Builder::run.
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
