/*
 * Six thin handlers that pass the page's runtime commands to the api layer's runtime link through
 * run_without_args. Only the status load also passes a serializer, RuntimeStatus::to_json, which
 * turns its result into the reply body. The pause, resume, toggle, reload and quit handlers pass
 * the api call alone.
 */
#include "commands/runtime_commands.hpp"

#include "commands/command_reply.hpp"
#include "tq/api/runtime_link.hpp"
#include "tq/api/runtime_records.hpp"

namespace tq::pro {

void run_load_runtime_status(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::read_runtime_status, &api::RuntimeStatus::to_json>(request, options);
}

// The next five handlers differ only in the api request they name.
void run_pause_runtime(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::request_pause>(request, options);
}

void run_resume_runtime(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::request_resume>(request, options);
}

void run_toggle_runtime_pause(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::request_toggle_pause>(request, options);
}

void run_reload_runtime_config(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::request_reload_config>(request, options);
}

void run_quit_runtime(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::request_quit>(request, options);
}

}  // namespace tq::pro
