#include "tq/platform/known_folder.hpp"

#include "tq/platform/environment.hpp"

namespace tq::platform {

std::optional<std::filesystem::path> roaming_app_data_dir() {
  // XDG base directories: an unset, empty or relative XDG_CONFIG_HOME is ignored.
  if (const auto xdg = environment_variable("XDG_CONFIG_HOME"); xdg && !xdg->empty()) {
    std::filesystem::path path(*xdg);
    if (path.is_absolute()) return path;
  }
  if (const auto home = environment_variable("HOME"); home && !home->empty()) {
    return std::filesystem::path(*home) / ".config";
  }
  return std::nullopt;
}

}  // namespace tq::platform
