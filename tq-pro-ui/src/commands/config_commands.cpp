/*
 * Wires four page commands to the configuration API through the reply templates: bootstrap state,
 * config load and runtime info take no argument, while save_config decodes its one argument before
 * saving.
 */
#include "commands/config_commands.hpp"

#include "commands/command_reply.hpp"
#include "tq/api/app_config.hpp"
#include "tq/api/bootstrap.hpp"
#include "tq/api/config_store.hpp"
#include "tq/api/runtime_info.hpp"
#include "tq/api/runtime_records.hpp"

namespace tq::pro {
namespace {

// Wrapping the call in a function without parameters makes run_without_args call it without the
// launch options.
api::CoreResult<api::BootstrapState> bootstrap_state() { return api::build_bootstrap_state(); }

}  // namespace

void run_bootstrap_state(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&bootstrap_state, &api::bootstrap_state_to_json>(request, options);
}

void run_load_config(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::load_config, &api::AppConfig::to_json>(request, options);
}

void run_save_config(const webview::InvokeRequest& request, const LaunchOptions&) {
  // No encoder is given, so a success that carries no value answers null.
  run_with_argument<&api::AppConfig::from_json, &api::save_config>(request, "save_config", save_config_key);
}

void run_runtime_info(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::collect_runtime_info, &api::RuntimeInfo::to_json>(request, options);
}

}  // namespace tq::pro
