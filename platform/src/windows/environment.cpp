#include "tq/platform/environment.hpp"

#include <windows.h>
#include <shellapi.h>

#include "wide_text.hpp"

namespace tq::platform {

std::vector<std::string> split_command_line(std::wstring_view command_line) {
  const std::wstring text(command_line);
  int count = 0;
  LPWSTR* parts = CommandLineToArgvW(text.c_str(), &count);
  std::vector<std::string> arguments;
  if (parts == nullptr) return arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    arguments.push_back(windows::to_utf8(parts[i], windows::UnpairedSurrogate::keep));
  }
  LocalFree(parts);
  return arguments;
}

std::vector<std::string> command_line_arguments() { return split_command_line(GetCommandLineW()); }

std::optional<std::string> environment_variable(const char* name) {
  const std::wstring wide_name = windows::to_utf16(name);
  std::wstring value(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // Too small a buffer gives the size needed, terminator included.
    if (n < value.size()) {
      value.resize(n);
      return windows::to_utf8(value, windows::UnpairedSurrogate::keep);
    }
    value.resize(n);
  }
}

}  // namespace tq::platform
