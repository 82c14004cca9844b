#pragma once
// The telemetry folder, its state files and the opt-out rule. Nothing is cached: every call
// resolves (and creates) the folder afresh, so files changed by hand count at the next call.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace tq::pro {

struct TelemetryError {
  std::string text;
};

// The shared per-user folder, created with any missing parents on every call.
// "no app data dir" when the system names no roaming folder, else the I/O error of the creation.
[[nodiscard]] std::expected<std::filesystem::path, TelemetryError> telemetry_dir();

// Seconds of the last accepted heartbeat; 0 for every failure.
[[nodiscard]] std::int64_t read_last_heartbeat();
[[nodiscard]] std::expected<void, TelemetryError> write_last_heartbeat(std::int64_t seconds);

// False while STROVAN_DISABLE_TELEMETRY is set (to any valid UTF-8 value) or the
// "telemetry_disabled" marker is present; never fails.
[[nodiscard]] bool telemetry_is_enabled();
// Removes (true) or writes (false) the marker; the environment variable is left alone.
[[nodiscard]] std::expected<void, TelemetryError> telemetry_set_enabled(bool enabled);

}  // namespace tq::pro
