/*
 * Handlers that read and set the telemetry switch. The reader renders the flag with boolean_json
 * as a bare JSON literal. The setter decodes the argument under telemetry_set_enabled_key as a
 * bool and passes it to telemetry_set_enabled, leaving the launch options unused.
 */
#include "commands/telemetry_commands.hpp"

#include "commands/command_args.hpp"
#include "commands/command_reply.hpp"
#include "telemetry/telemetry_state.hpp"
#include "tq/api/json/record.hpp"

namespace tq::pro {
namespace {

std::string boolean_json(bool value) { return value ? "true" : "false"; }

}  // namespace

void run_telemetry_is_enabled(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&telemetry_is_enabled, &boolean_json>(request, options);
}

void run_telemetry_set_enabled(const webview::InvokeRequest& request, const LaunchOptions&) {
  // Only the literals true and false.
  run_with_argument<&api::json::decode_value<bool>, &telemetry_set_enabled>(request, "telemetry_set_enabled",
                                                                            telemetry_set_enabled_key);
}

}  // namespace tq::pro
