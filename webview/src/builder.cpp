/*
 * Collects the invoke handler, a kept value and, in WebDriver builds, the automation flag, then
 * hands them with the AppContext to run_application.
 */
#include "tq/webview/builder.hpp"

#include <vector>

#include "runner.hpp"

namespace tq::webview {

struct Builder::Impl {
  std::shared_ptr<const void> managed;
  InvokeHandler handler;
  bool automation = false;
};

Builder::Builder() : impl_(std::make_unique<Impl>()) {}
Builder::~Builder() = default;
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;

// Keeps one value alive as long as the builder; a second call replaces the first.
void Builder::keep(std::shared_ptr<const void> value) { impl_->managed = std::move(value); }

Builder& Builder::invoke_handler(InvokeHandler handler) {
  impl_->handler = std::move(handler);
  return *this;
}

#if defined(TQ_WEBDRIVER)
Builder& Builder::automation(bool enabled) {
  impl_->automation = enabled;
  return *this;
}
#endif

std::expected<void, RunError> Builder::run(AppContext context) {
  // Refused here because the runner only ever opens the context's first window config.
  if (context.window_configs.empty()) return std::unexpected(RunError{"the context describes no window"});
  // The handler is moved out, so a later run on this builder has none.
  RunOptions options{std::move(context), std::move(impl_->handler), impl_->automation};
  return run_application(std::move(options));
}

}  // namespace tq::webview
