/*
 * Links the UI to the running program through two files in the config folder. Commands go out as
 * pretty JSON stamped with a millisecond Unix time, and the status file is read back and parsed
 * with UTF-8 checking. A missing status file is not an error and reads as a stopped, unpaused
 * default.
 */
#include "tq/api/runtime_link.hpp"

#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"
#include "tq/platform/clock.hpp"

namespace tq::api {

// Times before the epoch clamp to 0. duration_cast truncates toward zero, so 1,999,999 ns gives 1
// ms.
std::uint64_t unix_ms_from(std::chrono::nanoseconds since_epoch) {
  if (since_epoch.count() < 0) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

std::uint64_t now_unix_ms() { return unix_ms_from(platform::unix_time_now()); }

RuntimeStatus default_runtime_status() {
  RuntimeStatus status;
  status.is_running = false;
  status.is_paused = false;
  status.mode = std::nullopt;
  status.backend = "unknown";
  status.process_id = std::nullopt;
  status.updated_at_unix_ms = now_unix_ms();
  return status;
}

CoreResult<RuntimeStatus> read_runtime_status() {
  auto path = runtime_status_file_path();
  if (!path) return std::unexpected(std::move(path.error()));
  // An absent file yields the default status rather than an error, with its timestamp taken at
  // this call.
  if (!is_present(*path)) return default_runtime_status();

  auto text = read_whole_file(*path);
  if (!text) return std::unexpected(CoreError::io(std::move(text.error())));
  auto status = parse_runtime_status_text(*text, json::Utf8Text::Checked);
  // Parse failures come back as config errors, while read failures become I/O errors.
  if (!status) return std::unexpected(CoreError::config(std::move(status.error())));
  return std::move(*status);
}

CoreResult<void> write_runtime_command(RuntimeCommandKind kind) {
  auto dir = config_dir();
  if (!dir) return std::unexpected(std::move(dir.error()));
  // The folder is created first so that the write does not fail when the folder does not exist
  // yet.
  if (auto created = create_dir_all(*dir); !created) {
    return std::unexpected(CoreError::io(std::move(created.error())));
  }
  const std::string text = runtime_command_to_pretty_json(RuntimeCommand{kind, now_unix_ms()});
  // Every path is resolved afresh; the folder above is not reused.
  auto path = runtime_command_file_path();
  if (!path) return std::unexpected(std::move(path.error()));
  if (auto written = write_whole_file(*path, text); !written) {
    return std::unexpected(CoreError::io(std::move(written.error())));
  }
  return {};
}

// Each request only writes the command file; nothing here waits for the runtime to act on it or
// checks that it did.
CoreResult<void> request_pause() { return write_runtime_command(RuntimeCommandKind::Pause); }
CoreResult<void> request_resume() { return write_runtime_command(RuntimeCommandKind::Resume); }
CoreResult<void> request_toggle_pause() { return write_runtime_command(RuntimeCommandKind::TogglePause); }
CoreResult<void> request_reload_config() { return write_runtime_command(RuntimeCommandKind::ReloadConfig); }
CoreResult<void> request_quit() { return write_runtime_command(RuntimeCommandKind::Quit); }

}  // namespace tq::api
