#pragma once
// Conversions between the system's UTF-16 text and our UTF-8 strings.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>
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

// The text a system call writes into a caller's UTF-16 buffer, with more room until it fits.
// `fill(buffer, size)` returns the text's length when it fits (less than `size`), or when it does
// not either the room it needs or `size` itself (a text cut short), or 0 when the call fails.
// Empty on failure, with the system's last error telling why.
template <typename Fill>
[[nodiscard]] std::optional<std::wstring> text_that_fits(std::size_t first_size, Fill fill) {
  std::wstring buffer(first_size, L'\0');
  for (;;) {
    const DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(std::max<std::size_t>(n, buffer.size() * 2));
  }
}

}  // namespace tq::platform::windows
