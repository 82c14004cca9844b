#pragma once
// What start-up needs from outside: where to send, and the clock. The console uses the
// build-time address and the system clock; tests point it at a loopback server.
#include <chrono>
#include <functional>
#include <string_view>

#include "telemetry/telemetry_http.hpp"

namespace tq::pro {

struct TelemetryOptions {
  TelemetryEndpoint endpoint;
  // Time since 1970-01-01 00:00:00 UTC, negative before it.
  std::function<std::chrono::nanoseconds()> clock;
};

// The build-time address of the telemetry service (the TELEMETRY_BASE_URL cache variable);
// empty unless a packager set it.
[[nodiscard]] std::string_view telemetry_base_url();

// The build-time address, the system's certificate roots and the system clock.
[[nodiscard]] TelemetryOptions console_telemetry_options();

}  // namespace tq::pro
