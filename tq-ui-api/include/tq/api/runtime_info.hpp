#pragma once
// Where the console's files are, and whether the runtime's model assets lie next to the executable.
#include <filesystem>
#include <string_view>

#include "tq/api/core_error.hpp"
#include "tq/api/runtime_records.hpp"

namespace tq::api {

// The system this build runs on, as the paths report names it.
[[nodiscard]] std::string_view current_os_name();

// The folder holding `executable`, taken as given (not canonicalised); Config
// "Executable has no parent directory" for a path with no folder part.
[[nodiscard]] CoreResult<std::filesystem::path> executable_folder(const std::filesystem::path& executable);

// Io when the executable's own path cannot be had; a missing asset only clears its flag.
[[nodiscard]] CoreResult<RuntimeInfo> collect_runtime_info();

}  // namespace tq::api
