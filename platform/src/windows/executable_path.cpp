#include "tq/platform/executable_path.hpp"

#include <windows.h>

#include <string>

#include "wide_text.hpp"

namespace tq::platform {

std::expected<std::filesystem::path, IoError> current_executable_path() {
  // A path that fills the buffer may have been cut short.
  const auto path = windows::text_that_fits(
      MAX_PATH, [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
  if (!path) return std::unexpected(IoError::last());
  return std::filesystem::path(*path);
}

}  // namespace tq::platform
