/*
 * Keeps the telemetry state in the per-user config folder: a last-heartbeat file holding decimal
 * seconds, and a marker file whose presence turns sending off. Every function resolves and creates
 * that folder first. Reads turn any failure into 0 or "enabled", while writes report it as a
 * TelemetryError carrying the I/O error text.
 */
#include "telemetry/telemetry_state.hpp"

#include <charconv>

#include "telemetry/telemetry_text.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"
#include "tq/platform/whole_file_ops.hpp"
#include "unicode_text.hpp"

namespace tq::pro {
namespace {

constexpr const char* last_heartbeat_file = "last_heartbeat";
constexpr const char* disabled_marker = "telemetry_disabled";

TelemetryError from_io(const platform::IoError& error) { return TelemetryError{error.to_string()}; }

}  // namespace

std::expected<std::filesystem::path, TelemetryError> telemetry_dir() {
  // The shared folder; it fails only when no roaming folder can be named.
  auto dir = api::config_dir();
  if (!dir) return std::unexpected(TelemetryError{"no app data dir"});
  if (auto created = api::create_dir_all(*dir); !created) return std::unexpected(from_io(created.error()));
  return *std::move(dir);
}

std::int64_t read_last_heartbeat() {
  const auto dir = telemetry_dir();
  if (!dir) return 0;
  const auto text = api::read_whole_file(*dir / last_heartbeat_file);
  if (!text) return 0;
  // Trimming lets a hand-edited file end in a newline. Text that is not a plain signed decimal,
  // e.g. "12s" or "", reads as 0 and so makes the next heartbeat due.
  return parse_signed_decimal(trim_white_space(*text)).value_or(0);
}

std::expected<void, TelemetryError> write_last_heartbeat(std::int64_t seconds) {
  const auto dir = telemetry_dir();
  if (!dir) return std::unexpected(dir.error());
  // 24 bytes hold any int64 (at most 19 digits plus a sign), so to_chars has room for every value.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
  if (auto written = api::write_whole_file(*dir / last_heartbeat_file,
                                           std::string_view(digits, static_cast<std::size_t>(end - digits)));
      !written) {
    return std::unexpected(from_io(written.error()));
  }
  return {};
}

bool telemetry_is_enabled() {
  // The variable's value is not looked at: "", "0" and "false" all disable.
  if (unicode_env_var("STROVAN_DISABLE_TELEMETRY")) return false;
  const auto dir = telemetry_dir();
  // A folder that cannot be named or created leaves telemetry on.
  if (!dir) return true;
  // Only presence counts, so a marker of this name with any contents turns telemetry off.
  return !api::is_present(*dir / disabled_marker);
}

std::expected<void, TelemetryError> telemetry_set_enabled(bool enabled) {
  const auto dir = telemetry_dir();
  if (!dir) return std::unexpected(dir.error());
  const std::filesystem::path marker = *dir / disabled_marker;
  if (enabled) {
    // A file removal, not remove(): a folder of that name must stay, and every failure is ignored.
    platform::whole_file_ops::remove_quietly(marker);
    return {};
  }
  // The content "1" is never read back; only the marker's existence matters.
  if (auto written = api::write_whole_file(marker, "1"); !written) {
    return std::unexpected(from_io(written.error()));
  }
  return {};
}

}  // namespace tq::pro
