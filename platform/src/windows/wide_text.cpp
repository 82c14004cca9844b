/*
 * Converts between the system's UTF-16 text and UTF-8. to_utf8 walks the units itself, so it can
 * choose what a lone surrogate becomes; to_utf16 calls MultiByteToWideChar twice, once to size the
 * result and once to fill it.
 */
#include "wide_text.hpp"

#include <windows.h>

#include "tq/platform/utf8.hpp"

namespace tq::platform::windows {

std::string to_utf8(std::wstring_view text, UnpairedSurrogate unpaired) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(text[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // A high and low pair joins into one code point; for example D83D followed by DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    const bool lone = unit >= 0xD800 && unit <= 0xDFFF;
    append_utf8(out, lone && unpaired == UnpairedSurrogate::replace ? U'\uFFFD' : unit);
  }
  return out;
}

std::wstring to_utf16(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
  return out;
}

}  // namespace tq::platform::windows
