#pragma once
// Small text rules shared by the telemetry files and messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq::pro {

// A signed 64-bit decimal: at most one leading '+' or '-', then one or more ASCII digits and
// nothing else, within range. Empty on anything else.
[[nodiscard]] std::optional<std::int64_t> parse_signed_decimal(std::string_view text);

// The value of an environment variable, or empty when it is unset or not valid Unicode (on
// Windows an unpaired surrogate, on Linux bytes that are not UTF-8). An empty value is returned as set.
[[nodiscard]] std::optional<std::string> unicode_env_var(const char* name);

}  // namespace tq::pro
