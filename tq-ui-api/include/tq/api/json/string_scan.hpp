#pragma once
// Eight bytes at a time over the plain run of a JSON string: the bytes that end such a run are
// the quote, the backslash and the control characters below U+0020 (and, where the text is not
// known to be UTF-8, every byte from 0x80 up). A whole word is tested with the classic
// "has a byte below n" test, which is exact as a yes/no answer.
#include <cstdint>
#include <cstring>

namespace tq::api::json {

inline std::uint64_t load_word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether one of the eight bytes of `w` is a quote, a backslash or a control character.
constexpr bool has_special_byte(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & high; };
  return (((w - ones * 0x20) & ~w & high) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\'))) != 0;
}

// The same, or a byte from 0x80 up.
constexpr bool has_special_or_non_ascii_byte(std::uint64_t w) {
  return (w & 0x8080808080808080ULL) != 0 || has_special_byte(w);
}

}  // namespace tq::api::json
