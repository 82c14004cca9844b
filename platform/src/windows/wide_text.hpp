#pragma once
// Conversions between the system's UTF-16 text and our UTF-8 strings.
#include <string>
#include <string_view>

namespace tq::platform::windows {

// What becomes of a UTF-16 unit that is half of no surrogate pair.
enum class UnpairedSurrogate {
  replace,  // U+FFFD, for names that are only shown
  keep,     // its own three-byte form (WTF-8), which no UTF-8 check accepts, so it is not taken as text
};

[[nodiscard]] std::string to_utf8(std::wstring_view text, UnpairedSurrogate unpaired);
// Bytes that are not valid UTF-8 become U+FFFD.
[[nodiscard]] std::wstring to_utf16(std::string_view text);

}  // namespace tq::platform::windows
