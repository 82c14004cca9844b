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
  // Too small a buffer gives the size needed, terminator included; 0 is an empty value as well as
  // a failure, told apart by the last error.
  const auto value = windows::text_that_fits(64, [&](wchar_t* buffer, DWORD size) {
    SetLastError(ERROR_SUCCESS);
    return GetEnvironmentVariableW(wide_name.c_str(), buffer, size);
  });
  if (!value) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  return windows::to_utf8(*value, windows::UnpairedSurrogate::keep);
}

}  // namespace tq::platform
