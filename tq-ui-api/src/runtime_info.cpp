/*
 * Reports where the program runs and where its files are. That covers an OS name fixed at build
 * time, the executable's folder, the config and dictionary paths, and whether model.onnx and
 * charmap.json sit next to the executable. collect_runtime_info stops at the first step that fails
 * and returns that step's error.
 */
#include "tq/api/runtime_info.hpp"

#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"
#include "tq/platform/executable_path.hpp"

namespace tq::api {

std::string_view current_os_name() {
#if defined(_WIN32)
  return "windows";
#else
  return "linux";
#endif
}

// For example, /opt/tq/app gives /opt/tq and a bare app gives an empty path, while / or an empty
// path is an error.
CoreResult<std::filesystem::path> executable_folder(const std::filesystem::path& executable) {
  // A bare root or an empty path has nothing to remove; a bare file name has the empty folder.
  if (!executable.has_relative_path()) {
    return std::unexpected(CoreError::config("Executable has no parent directory"));
  }
  return executable.parent_path();
}

CoreResult<RuntimeInfo> collect_runtime_info() {
  auto executable = platform::current_executable_path();
  // Only the executable lookup's error is wrapped as an I/O error. The later steps already return
  // core errors and pass them on as they are.
  if (!executable) return std::unexpected(CoreError::io(std::move(executable.error())));
  auto dir = executable_folder(*executable);
  if (!dir) return std::unexpected(std::move(dir.error()));
  auto config_path = config_file_path();
  if (!config_path) return std::unexpected(std::move(config_path.error()));
  auto dictionary_path = user_dictionary_file_path();
  if (!dictionary_path) return std::unexpected(std::move(dictionary_path.error()));

  RuntimeInfo info;
  info.current_os = std::string(current_os_name());
  info.executable_dir = std::move(*dir);
  info.config_path = std::move(*config_path);
  info.user_dictionary_path = std::move(*dictionary_path);
  info.model_path = info.executable_dir / "model.onnx";
  info.charmap_path = info.executable_dir / "charmap.json";
  // Presence is checked once, when the info is collected, and is not updated if the files appear
  // or vanish later.
  info.model_present = is_present(info.model_path);
  info.charmap_present = is_present(info.charmap_path);
  return info;
}

}  // namespace tq::api
