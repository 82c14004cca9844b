#pragma once
// "config.json" in the shared folder: the runtime's configuration, loaded and saved whole.
#include "tq/api/app_config.hpp"
#include "tq/api/core_error.hpp"

namespace tq::api {

// The record default when the file is absent (nothing is created); Io when it cannot be read,
// Config with the reader's message when it cannot be parsed. Applies the undo-hotkey migration.
[[nodiscard]] CoreResult<AppConfig> load_config();

// Creates the shared folder when needed and replaces the file with the record's pretty text.
[[nodiscard]] CoreResult<void> save_config(const AppConfig& config);

}  // namespace tq::api
