#pragma once
// The install ping and the heartbeat, each sent on a detached thread of its own.
#include <cstdint>
#include <functional>
#include <string>

#include "telemetry/telemetry_http.hpp"
#include "telemetry/telemetry_options.hpp"

namespace tq::pro {

inline constexpr std::int64_t heartbeat_interval_seconds = 604800;  // seven days

// Starts `body` on a thread named `name` that nobody joins. A thread that cannot be started is
// fatal: "failed to spawn thread: " and the system's error on standard error, exit code 101.
void spawn_detached(const std::string& name, std::function<void()> body);

// Thread bodies. The ping's outcome is ignored; only a 2xx heartbeat answer records `now`.
void send_install_ping(const TelemetryEndpoint& endpoint, const std::string& install_id,
                       const std::string& version);
void send_heartbeat(const TelemetryEndpoint& endpoint, const std::string& install_id,
                    const std::string& version, std::int64_t now);

void spawn_install_ping(std::string install_id, std::string version, const TelemetryEndpoint& endpoint);

// Whole seconds of `since_epoch`, truncated; 0 before 1970.
[[nodiscard]] std::int64_t whole_unix_seconds(std::chrono::nanoseconds since_epoch);

// Starts the heartbeat thread when at least seven days have passed since the last accepted one.
void maybe_send_heartbeat(std::string install_id, std::string version, const TelemetryOptions& options);

}  // namespace tq::pro
