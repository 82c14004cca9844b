/*
 * Builds I/O errors from a system code or a custom message, and renders them as text.
 */
#include "tq/platform/io_error.hpp"

namespace tq::platform {

IoError IoError::from_code(int code) { return IoError(code, system_error_message(code)); }

IoError IoError::custom(std::string message) { return IoError(std::nullopt, std::move(message)); }

std::string IoError::to_string() const {
  // A custom error has no code, so only its message shows.
  if (!code_) return message_;
  return message_ + " (os error " + std::to_string(*code_) + ")";
}

}  // namespace tq::platform
