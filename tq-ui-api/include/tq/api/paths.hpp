#pragma once
// The shared folder that the console and the runtime both use, and the four files in it.
// Resolved afresh on every call: nothing is cached, created or checked on disk.
#include <filesystem>

#include "tq/api/core_error.hpp"

namespace tq::api {

// The roaming application-data folder joined with "Quorvel";
// Config "Unable to resolve a config directory" when the system names no such folder.
[[nodiscard]] CoreResult<std::filesystem::path> config_dir();

[[nodiscard]] CoreResult<std::filesystem::path> config_file_path();           // "config.json"
[[nodiscard]] CoreResult<std::filesystem::path> user_dictionary_file_path();  // "dictionary_custom.json"
[[nodiscard]] CoreResult<std::filesystem::path> runtime_command_file_path();  // "runtime_command.json"
[[nodiscard]] CoreResult<std::filesystem::path> runtime_status_file_path();   // "runtime_status.json"

}  // namespace tq::api
