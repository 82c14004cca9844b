#include "tq/platform/known_folder.hpp"

#include <cstdlib>

namespace tq::platform {

std::optional<std::filesystem::path> roaming_app_data_dir() {
  // XDG base directories: an unset, empty or relative XDG_CONFIG_HOME is ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    std::filesystem::path path(xdg);
    if (path.is_absolute()) return path;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config";
  }
  return std::nullopt;
}

}  // namespace tq::platform
