#pragma once
// The program's own command line and environment, as UTF-8 strings. The rest of the program reads
// neither argv nor the environment itself: this is the one place that knows where they come from.
//
// Text that is not valid Unicode is handed on in a form that no UTF-8 check accepts (on Linux the
// raw bytes; on Windows an unpaired surrogate in its own three-byte form), so callers that need
// text test it with a UTF-8 check and treat a failure as "not text".
#include <optional>
#include <string>
#include <vector>
#if defined(_WIN32)
#include <string_view>
#endif

namespace tq::platform {

// The arguments the program was started with, the program itself first: on Windows the process's
// command line split by the system's rules, on Linux the arguments as the system delivered them.
[[nodiscard]] std::vector<std::string> command_line_arguments();

// The value of an environment variable; none when it is not set (set but empty gives "").
[[nodiscard]] std::optional<std::string> environment_variable(const char* name);

#if defined(_WIN32)
// A command line split as Windows splits one for a program: blanks separate arguments, double
// quotes group, backslashes escape a double quote; the first argument takes no escapes.
[[nodiscard]] std::vector<std::string> split_command_line(std::wstring_view command_line);
#endif

}  // namespace tq::platform
