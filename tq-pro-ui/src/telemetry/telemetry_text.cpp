/*
 * Parses signed decimals strictly, and returns environment variables only when their values are
 * valid UTF-8.
 */
#include "telemetry/telemetry_text.hpp"

#include <charconv>

#include "tq/api/json/utf8.hpp"
#include "tq/platform/environment.hpp"

namespace tq::pro {

std::optional<std::int64_t> parse_signed_decimal(std::string_view text) {
  // from_chars takes a '-' but no '+', and would stop quietly at the first stray character.
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // A leading '+' is dropped before from_chars, but a '-' stays. So "-9223372036854775808" parses,
  // while "+9223372036854775808" fails as out of range.
  const std::string_view number = text.front() == '+' ? digits : text;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // An out-of-range value such as "9223372036854775808" sets result_out_of_range and gives empty.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<std::string> unicode_env_var(const char* name) {
  auto value = platform::environment_variable(name);
  // An unset variable passes through as empty; only a set but ill-formed value is turned into
  // empty.
  if (value && !api::json::is_valid_utf8(*value)) return std::nullopt;
  return value;
}

}  // namespace tq::pro
