#pragma once
// The full path of the running executable, as the system reports it (not canonicalised further).
#include <expected>
#include <filesystem>

#include "tq/platform/io_error.hpp"

namespace tq::platform {

[[nodiscard]] std::expected<std::filesystem::path, IoError> current_executable_path();

}  // namespace tq::platform
