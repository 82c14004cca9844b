#pragma once
// The application builder: one managed value, one IPC handler, then a run from an AppContext.
#include <expected>
#include <memory>
#include <string>
#include <utility>

#include "tq/webview/app_context.hpp"
#include "tq/webview/invoke_request.hpp"

namespace tq::webview {

struct RunError {
  std::string text;  // what went wrong, for people
};

class Builder {
 public:
  Builder();
  ~Builder();
  Builder(Builder&&) noexcept;
  Builder& operator=(Builder&&) noexcept;

  // Keeps `value` for the life of the application and returns it; a second call replaces it.
  template <class T>
  const T& manage(T value) {
    auto held = std::make_shared<const T>(std::move(value));
    const T& ref = *held;
    keep(std::move(held));
    return ref;
  }

  // The one IPC handler, called on the main thread once per request, one request at a time.
  Builder& invoke_handler(InvokeHandler handler);

#if defined(TQ_WEBDRIVER)
  // Wait for a WebDriver session and create the window from it (test builds only).
  Builder& automation(bool enabled);
#endif

  // Opens the context's window and runs the event loop until it closes.
  [[nodiscard]] std::expected<void, RunError> run(AppContext context);

 private:
  void keep(std::shared_ptr<const void> value);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tq::webview
