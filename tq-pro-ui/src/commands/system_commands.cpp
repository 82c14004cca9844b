/*
 * Two handlers that take no arguments: one replies with the console's own launch options as JSON,
 * the other with a fresh list of running processes.
 */
#include "commands/system_commands.hpp"

#include "commands/command_reply.hpp"
#include "process_list.hpp"

namespace tq::pro {
namespace {

// Returns the options by value, so that launch_options_to_json serializes them as a result.
LaunchOptions copy_of(const LaunchOptions& options) { return options; }

}  // namespace

void run_launch_options(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&copy_of, &launch_options_to_json>(request, options);
}

void run_list_running_processes(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&list_running_processes, &process_list_to_json>(request, options);
}

}  // namespace tq::pro
