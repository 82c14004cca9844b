/*
 * Applies Unicode text rules with ICU: trimming White_Space characters from both ends,
 * lower-casing, and replacing ill-formed UTF-8.
 */
#include "unicode_text.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "tq/api/json/utf8.hpp"

namespace tq::pro {

std::string_view trim_white_space(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t begin = 0;
  while (begin < length) {
    std::int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    // U8_NEXT yields a negative code point for an ill-formed sequence, which ends the leading trim
    // there.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  std::int32_t end = length;
  while (end > begin) {
    std::int32_t previous = end;
    UChar32 c;
    // U8_PREV steps back from `previous` but never before `begin`, so the two scans cannot cross.
    // Text that is all white space yields an empty view at its end.
    U8_PREV(s, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string lower_case(std::string_view text) {
  // ASCII text, the usual case, skips the round trip through UTF-16.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  // The root locale gives the language-neutral mapping, with no language-specific rules such as a
  // Turkish dotless i.
  wide.toLower(icu::Locale::getRoot());
  std::string out;
  wide.toUTF8String(out);
  return out;
}

std::string lossy_utf8(std::string_view bytes) {
  // Valid input is copied unchanged. Otherwise ICU's conversion through UTF-16 puts U+FFFD in
  // place of the bad sequences before converting back.
  if (api::json::is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  icu::UnicodeString::fromUTF8(bytes).toUTF8String(out);
  return out;
}

}  // namespace tq::pro
