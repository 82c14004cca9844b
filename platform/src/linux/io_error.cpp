#include "tq/platform/io_error.hpp"

#include <cerrno>
#include <cstring>

namespace tq::platform {
namespace {

void trim_trailing_white_space(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                           text.back() == '\t')) {
    text.pop_back();
  }
}

}  // namespace

IoError IoError::last() { return from_code(errno); }

std::string system_error_message(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in our buffer.
  std::string text = strerror_r(code, buffer, sizeof buffer);
  trim_trailing_white_space(text);
  return text;
}

std::string hresult_error_message(int code) {
  std::string text = system_error_message(code);
  // The C library's text for a code it does not know is no message.
  if (text.starts_with("Unknown error")) text.clear();
  return text;
}

}  // namespace tq::platform
