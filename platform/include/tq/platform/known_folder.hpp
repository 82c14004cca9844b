#pragma once
// The per-user roaming application-data folder (on Windows FOLDERID_RoamingAppData).
#include <filesystem>
#include <optional>

namespace tq::platform {

// Neither creates nor checks the folder. Empty when the system cannot name one.
[[nodiscard]] std::optional<std::filesystem::path> roaming_app_data_dir();

}  // namespace tq::platform
