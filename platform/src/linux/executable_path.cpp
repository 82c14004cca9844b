/*
 * Finds the running executable's path by reading the /proc/self/exe link.
 */
#include "tq/platform/executable_path.hpp"

#include <unistd.h>

#include <string>

namespace tq::platform {

std::expected<std::filesystem::path, IoError> current_executable_path() {
  // Grow the buffer until the whole link target fits.
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(IoError::last());
    // A result that fills the buffer may be truncated, so the buffer doubles (256, 512, ...) and
    // the read repeats.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tq::platform
