// The backend of builds that have no web-view host (Windows without the WebView2 SDK): the
// application is set up in full, and only opening the window fails, through the run's error.
#include "runner.hpp"

namespace tq::webview {

std::expected<void, RunError> run_application(RunOptions) {
  return std::unexpected(RunError{"the web-view window host is not part of this build"});
}

}  // namespace tq::webview
