/*
 * Runs the console: starts telemetry, scans the launch options into the webview builder, routes
 * every page request to invoke_dispatch, builds the application context on a separate thread, then
 * runs the window. The invoke handler captures the reference that manage returns, not the local
 * that was moved from.
 */
#include "run_console.hpp"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_context.hpp"
#include "commands/invoke_dispatch.hpp"
#include "embedded_assets.hpp"
#include "launch_options.hpp"
#include "telemetry/start_telemetry.hpp"
#include "tq/platform/environment.hpp"
#include "tq/platform/thread.hpp"
#include "tq/webview/builder.hpp"

namespace tq::pro {
namespace {

constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;
constexpr char context_thread_name[] = "create-context";

#if defined(TQ_WEBDRIVER)
bool automation_requested(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--automation") return true;
  }
  return false;
}
#endif

}  // namespace

int run_console() {
  const std::vector<std::string> arguments = platform::command_line_arguments();
  start_telemetry(std::string(console_version));

  LaunchOptions launch_options = scan_launch_options(arguments);
  tq::webview::Builder builder;
  const LaunchOptions& options = builder.manage(std::move(launch_options));
  builder.invoke_handler(
      [&options](tq::webview::InvokeRequest request) { return invoke_dispatch(std::move(request), options); });
#if defined(TQ_WEBDRIVER)
  builder.automation(automation_requested(arguments));
#endif

  // The context is a large value; it is built on a thread of its own with a generous stack.
  std::optional<tq::webview::AppContext> context;
  tq::webview::AssetTable assets = embedded_asset_table();
  // context and assets are captured by reference, and context is read just below. This relies on
  // run_on_thread returning only after the thread has ended.
  const auto spawned = tq::platform::run_on_thread(context_thread_name, context_stack_bytes, [&context, &assets] {
    try {
      auto built = build_app_context(std::move(assets));
      if (built) {
        context = std::move(*built);
        return;
      }
      // A failure to build is only logged. context stays empty, and the check below turns that
      // into exit 101.
      std::cerr << "thread '" << context_thread_name << "' failed: " << built.error() << "\n";
    } catch (const std::exception& e) {
      std::cerr << "thread '" << context_thread_name << "' failed: " << e.what() << "\n";
    }
  });
  if (!spawned) {
    std::cerr << "unable to create thread with 8MiB stack: " << spawned.error().to_string() << "\n";
    return 101;
  }
  if (!context) {
    std::cerr << "failed to create the generated application context\n";
    return 101;
  }

  // Every start-up failure (spawning the thread, building the context or running the window)
  // returns 101.
  auto ran = builder.run(std::move(*context));
  if (!ran) {
    std::cerr << "error while running Quorvel Pro UI: " << ran.error().text << "\n";
    return 101;
  }
  return 0;
}

}  // namespace tq::pro
