#include "tq/platform/io_error.hpp"

#include <windows.h>

#include "wide_text.hpp"

namespace tq::platform {
namespace {

// The system message table's text for a code, in the user's language, trailing white space and
// line break removed; empty when the table has none.
std::string message_table_text(DWORD code) {
  LPWSTR buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", n);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L'\t')) {
    text.pop_back();
  }
  return windows::to_utf8(text, windows::UnpairedSurrogate::replace);
}

}  // namespace

IoError IoError::last() { return from_code(static_cast<int>(GetLastError())); }

std::string system_error_message(int code) {
  std::string text = message_table_text(static_cast<DWORD>(code));
  if (text.empty()) text = "Unknown error " + std::to_string(code);
  return text;
}

std::string hresult_error_message(int code) {
  return message_table_text(static_cast<DWORD>(HRESULT_FROM_WIN32(static_cast<DWORD>(code))));
}

}  // namespace tq::platform
