#pragma once
// A dedicated thread with a chosen name and stack size, run to completion.
#include <cstddef>
#include <expected>
#include <functional>
#include <string>

#include "tq/platform/io_error.hpp"

namespace tq::platform {

// Starts `body` on a new thread named `name` (Linux keeps at most 15 bytes of it) with a stack of
// `stack_bytes`, and waits for it to finish. Fails only when the thread cannot be created.
[[nodiscard]] std::expected<void, IoError> run_on_thread(const std::string& name, std::size_t stack_bytes,
                                                          std::function<void()> body);

// Starts `body` on a new thread named `name`, with the system's default stack, that nobody
// joins. Fails only when the thread cannot be created.
[[nodiscard]] std::expected<void, IoError> start_detached(const std::string& name, std::function<void()> body);

}  // namespace tq::platform
