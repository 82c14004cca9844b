#include "tq/platform/folders.hpp"

#include <system_error>

namespace tq::platform {

std::expected<void, IoError> create_folder_all(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // On Linux the library's error values are errno values.
  if (ec) return std::unexpected(IoError::from_code(ec.value()));
  return {};
}

}  // namespace tq::platform
