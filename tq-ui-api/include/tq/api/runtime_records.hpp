#pragma once
// Records exchanged with the runtime and the page: the runtime status (read from its file,
// replied compactly), the runtime command (written to its file), the paths report and the
// bootstrap reply.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/json/utf8.hpp"

namespace tq::api {

struct RuntimeStatus {
  bool is_running{};
  bool is_paused{};
  std::optional<SwitchMode> mode;
  std::string backend;
  std::optional<std::uint32_t> process_id;
  std::uint64_t updated_at_unix_ms{};

  // Compact reply text; absent optional values as null.
  [[nodiscard]] std::string to_json() const;

  friend bool operator==(const RuntimeStatus&, const RuntimeStatus&) = default;
};

// "runtime_status.json" text: the message ends with " at line L column C".
[[nodiscard]] std::expected<RuntimeStatus, std::string> parse_runtime_status_text(
    std::string_view text, json::Utf8Text utf8 = json::Utf8Text::Unchecked);

enum class RuntimeCommandKind { Pause, Resume, TogglePause, ReloadConfig, Quit };

[[nodiscard]] std::string_view variant_name(RuntimeCommandKind value);

struct RuntimeCommand {
  RuntimeCommandKind kind{};
  std::uint64_t requested_at_unix_ms{};
};

// The four-line "runtime_command.json" text.
[[nodiscard]] std::string runtime_command_to_pretty_json(const RuntimeCommand& command);

struct RuntimeInfo {
  std::string current_os;
  std::filesystem::path executable_dir;
  std::filesystem::path config_path;
  std::filesystem::path user_dictionary_path;
  std::filesystem::path model_path;
  std::filesystem::path charmap_path;
  bool model_present{};
  bool charmap_present{};

  // Compact reply text; fails with "path contains invalid UTF-8 characters" for a path
  // whose bytes are not UTF-8.
  [[nodiscard]] std::expected<std::string, std::string> to_json() const;
};

struct BootstrapState {
  AppConfig config;
  UserDictFile user_dictionary;
  RuntimeInfo runtime;
};

// One pass over the three records into one reply text; fails as RuntimeInfo::to_json does.
[[nodiscard]] std::expected<std::string, std::string> bootstrap_state_to_json(const BootstrapState& state);

}  // namespace tq::api
