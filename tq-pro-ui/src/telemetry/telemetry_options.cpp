/*
 * Supplies the console's telemetry options: the address baked in through TQ_TELEMETRY_BASE_URL at
 * build time, with the endpoint's optional field left empty, and the system clock.
 */
#include "telemetry/telemetry_options.hpp"

#include "tq/platform/clock.hpp"

namespace tq::pro {

std::string_view telemetry_base_url() { return TQ_TELEMETRY_BASE_URL; }

TelemetryOptions console_telemetry_options() {
  return TelemetryOptions{TelemetryEndpoint{std::string(telemetry_base_url()), std::nullopt},
                          &platform::unix_time_now};
}

}  // namespace tq::pro
