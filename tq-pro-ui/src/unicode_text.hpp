#pragma once
// Unicode text rules shared by the command layer and telemetry.
#include <string>
#include <string_view>

namespace tq::pro {

// `text` without leading and trailing characters of the Unicode White_Space property.
// `text` must be valid UTF-8; trimming stops at the first ill-formed sequence.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

// The full default lower-case mapping: language-neutral, final sigma decided by context.
// `text` must be valid UTF-8.
[[nodiscard]] std::string lower_case(std::string_view text);

// `bytes` as valid UTF-8: each maximal ill-formed subpart becomes one U+FFFD.
[[nodiscard]] std::string lossy_utf8(std::string_view bytes);

}  // namespace tq::pro
