#include "tq/platform/io_error.hpp"

#include <cerrno>
#include <cstring>

namespace tq::platform {

IoError IoError::from_code(int code) { return IoError(code, system_error_message(code)); }

IoError IoError::last() { return from_code(errno); }

IoError IoError::custom(std::string message) { return IoError(std::nullopt, std::move(message)); }

std::string IoError::to_string() const {
  if (!code_) return message_;
  return message_ + " (os error " + std::to_string(*code_) + ")";
}

std::string system_error_message(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in our buffer.
  std::string text = strerror_r(code, buffer, sizeof buffer);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                           text.back() == '\t')) {
    text.pop_back();
  }
  return text;
}

}  // namespace tq::platform
