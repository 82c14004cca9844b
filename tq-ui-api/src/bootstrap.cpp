/*
 * Gathers the configuration, the user dictionary and the runtime info into one bootstrap record,
 * either through injected steps or through the real loaders.
 */
#include "tq/api/bootstrap.hpp"

#include "tq/api/config_store.hpp"
#include "tq/api/runtime_info.hpp"
#include "tq/api/user_dictionary.hpp"

namespace tq::api {

// The steps run in this order and stop at the first failure. The dictionary reader's plain message
// is wrapped as a Config error; the other two errors pass through unchanged.
CoreResult<BootstrapState> build_bootstrap_state(const BootstrapSteps& steps) {
  auto config = steps.load_config();
  if (!config) return std::unexpected(std::move(config.error()));
  auto dictionary = steps.read_user_dictionary();
  if (!dictionary) return std::unexpected(CoreError::config(std::move(dictionary.error())));
  auto runtime = steps.collect_runtime_info();
  if (!runtime) return std::unexpected(std::move(runtime.error()));
  return BootstrapState{std::move(*config), std::move(*dictionary), std::move(*runtime)};
}

CoreResult<BootstrapState> build_bootstrap_state() {
  return build_bootstrap_state(BootstrapSteps{
      [] { return load_config(); },
      [] { return read_user_dictionary(); },
      [] { return collect_runtime_info(); },
  });
}

}  // namespace tq::api
