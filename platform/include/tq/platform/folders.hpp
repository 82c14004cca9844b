#pragma once
// Folder creation with the system's own error codes.
#include <expected>
#include <filesystem>

#include "tq/platform/io_error.hpp"

namespace tq::platform {

// Creates the folder with every missing parent; a folder that exists already is success.
[[nodiscard]] std::expected<void, IoError> create_folder_all(const std::filesystem::path& path);

}  // namespace tq::platform
