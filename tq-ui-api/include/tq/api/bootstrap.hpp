#pragma once
// Everything the page loads at start, in one reply: configuration, user dictionary, paths report.
#include <expected>
#include <functional>
#include <string>

#include "tq/api/app_config.hpp"
#include "tq/api/core_error.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/runtime_records.hpp"

namespace tq::api {

// The three readers, in the order they run. Tests substitute them to fail a chosen step.
struct BootstrapSteps {
  std::function<CoreResult<AppConfig>()> load_config;
  std::function<std::expected<UserDictFile, std::string>()> read_user_dictionary;
  std::function<CoreResult<RuntimeInfo>()> collect_runtime_info;
};

// The first failure is the result and the steps after it do not run. A dictionary message
// becomes a Config error, as load_user_dictionary reports it.
[[nodiscard]] CoreResult<BootstrapState> build_bootstrap_state(const BootstrapSteps& steps);
[[nodiscard]] CoreResult<BootstrapState> build_bootstrap_state();

}  // namespace tq::api
