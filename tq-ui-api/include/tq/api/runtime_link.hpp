#pragma once
// The link to the runtime: its status file is read, its command file is written. Nothing else passes
// between the two programs.
#include <chrono>
#include <cstdint>

#include "tq/api/core_error.hpp"
#include "tq/api/runtime_records.hpp"

namespace tq::api {

// Milliseconds since 1970-01-01 UTC, remainder dropped; 0 for any earlier time.
[[nodiscard]] std::uint64_t unix_ms_from(std::chrono::nanoseconds since_epoch);
[[nodiscard]] std::uint64_t now_unix_ms();

// Not running, not paused, backend "unknown", stamped now; stands in for an absent status file.
[[nodiscard]] RuntimeStatus default_runtime_status();

// The default status when "runtime_status.json" is absent (nothing is created); Io when it cannot be
// read, Config with the reader's message when it cannot be parsed.
[[nodiscard]] CoreResult<RuntimeStatus> read_runtime_status();

// Replaces "runtime_command.json" with one command stamped now, creating the shared folder first.
[[nodiscard]] CoreResult<void> write_runtime_command(RuntimeCommandKind kind);

[[nodiscard]] CoreResult<void> request_pause();
[[nodiscard]] CoreResult<void> request_resume();
[[nodiscard]] CoreResult<void> request_toggle_pause();
[[nodiscard]] CoreResult<void> request_reload_config();
[[nodiscard]] CoreResult<void> request_quit();

}  // namespace tq::api
