#include "telemetry/start_telemetry.hpp"

#include "telemetry/telemetry_send.hpp"
#include "telemetry/telemetry_state.hpp"
#include "telemetry/telemetry_text.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/platform/uuid.hpp"
#include "unicode_text.hpp"

namespace tq::pro {

void start_telemetry(const std::string& version) { start_telemetry_with(version, console_telemetry_options()); }

void start_telemetry_with(const std::string& version, const TelemetryOptions& options) {
  if (!telemetry_is_enabled()) return;
  auto dir = telemetry_dir();
  if (!dir) return;

  // A readable, non-blank identity is kept as it stands on disk; anything else gets a new one.
  std::string install_id;
  const std::filesystem::path id_file = *dir / "install_id";
  if (const auto text = api::read_whole_file(id_file)) install_id = std::string(trim_white_space(*text));
  if (install_id.empty()) {
    install_id = platform::random_uuid_v4();
    // Unwritten, the identity would change at every start: send nothing this time.
    if (!api::write_whole_file(id_file, install_id)) return;
  }

  dir = telemetry_dir();
  if (!dir) return;
  const std::filesystem::path pinged_marker = *dir / "install_pinged";
  if (!api::is_present(pinged_marker)) {
    spawn_install_ping(install_id, version, options.endpoint);
    // Written whatever the ping's outcome: each install tries the ping once.
    (void)api::write_whole_file(pinged_marker, "1");
  }

  maybe_send_heartbeat(std::move(install_id), version, options);
}

}  // namespace tq::pro
