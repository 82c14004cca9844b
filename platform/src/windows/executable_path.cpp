#include "tq/platform/executable_path.hpp"

#include <windows.h>

#include <string>

namespace tq::platform {

std::expected<std::filesystem::path, IoError> current_executable_path() {
  // A path that fills the buffer may have been cut short: grow it until the whole path fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::unexpected(IoError::last());
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tq::platform
