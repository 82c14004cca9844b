#include "tq/platform/folders.hpp"

#include <windows.h>

namespace tq::platform {

// The C library's errno values that std::filesystem reports here are no Windows codes, so the
// folders are made with the system's own calls.
std::expected<void, IoError> create_folder_all(const std::filesystem::path& path) {
  if (path.empty() || path == path.root_path()) return {};
  if (CreateDirectoryW(path.c_str(), nullptr)) return {};
  DWORD error = GetLastError();
  if (error == ERROR_PATH_NOT_FOUND && path.has_relative_path() && path.parent_path() != path) {
    if (auto parent = create_folder_all(path.parent_path()); !parent) return parent;
    if (CreateDirectoryW(path.c_str(), nullptr)) return {};
    error = GetLastError();
  }
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
    // A folder of that name is what was asked for; a file is in the way.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  }
  return std::unexpected(IoError::from_code(static_cast<int>(error)));
}

}  // namespace tq::platform
