#pragma once
// UTF-8 well-formedness: no overlong forms, no surrogates, nothing above U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tq/api/json/string_scan.hpp"
#include "tq/platform/utf8.hpp"

namespace tq::api::json {

// Whether a text handed to a reader is already known to be well-formed UTF-8.
enum class Utf8Text { Unchecked, Checked };

// Length of the well-formed sequence that starts at `p` (before `end`), or 0 when there is none.
[[nodiscard]] inline std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (p[i] < low || p[i] > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

[[nodiscard]] inline bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p != end) {
    // Eight bytes at once: past them when all are ASCII, else straight to the first that is not.
    if (end - p >= 8) {
      const std::uint64_t high_bits = non_ascii_bytes(load_word(reinterpret_cast<const char*>(p)));
      if (high_bits == 0) {
        p += 8;
        continue;
      }
      p += first_marked(high_bits);
    } else if (*p < 0x80) {
      ++p;
      continue;
    }
    // Two-byte sequences (Latin, Cyrillic, Hebrew letters...) need no table of limits.
    if (*p >= 0xC2 && *p <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
      p += 2;
      continue;
    }
    const std::size_t length = utf8_sequence_length(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

using platform::append_utf8;

}  // namespace tq::api::json
