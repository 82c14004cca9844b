/*
 * Builds the paths of the files the UI shares with the runtime. Each file lives directly in one
 * config folder under the roaming application data directory, and every lookup resolves that
 * folder again and passes its error on unchanged.
 */
#include "tq/api/paths.hpp"

#include "tq/platform/known_folder.hpp"

namespace tq::api {
namespace {

CoreResult<std::filesystem::path> in_config_dir(const char* file_name) {
  auto dir = config_dir();
  if (!dir) return std::unexpected(std::move(dir.error()));
  return *dir / file_name;
}

}  // namespace

CoreResult<std::filesystem::path> config_dir() {
  auto roaming = platform::roaming_app_data_dir();
  // Only the folder lookup can fail here, and its own reason is dropped in favour of a config
  // error with a fixed message.
  if (!roaming) return std::unexpected(CoreError::config("Unable to resolve a config directory"));
  return *roaming / "Quorvel";
}

CoreResult<std::filesystem::path> config_file_path() { return in_config_dir("config.json"); }

CoreResult<std::filesystem::path> user_dictionary_file_path() {
  return in_config_dir("dictionary_custom.json");
}

CoreResult<std::filesystem::path> runtime_command_file_path() {
  return in_config_dir("runtime_command.json");
}

CoreResult<std::filesystem::path> runtime_status_file_path() {
  return in_config_dir("runtime_status.json");
}

}  // namespace tq::api
