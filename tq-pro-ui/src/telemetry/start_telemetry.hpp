#pragma once
// Start-up's telemetry step: decides once what to send and starts the sending threads.
#include <string>

#include "telemetry/telemetry_options.hpp"

namespace tq::pro {

// Does a few small file operations on the calling thread and returns; never fails.
void start_telemetry(const std::string& version);

// The same with the address and clock given, for tests against a loopback server.
void start_telemetry_with(const std::string& version, const TelemetryOptions& options);

}  // namespace tq::pro
