#pragma once
// Sixteen or eight bytes at a time over the plain run of a JSON string. A run ends at the quote, the
// backslash or a control character below U+0020 (and, where the text is not known to be UTF-8,
// at every byte from 0x80 up). The masks use the classic "has a byte below n" test: its lowest
// set bit marks exactly the first such byte (any false marks lie above a true one).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tq/api/json/utf8.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq::api::json {

static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");

inline std::uint64_t load_word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The high bit of each byte that is a quote, a backslash or a control character, at least for
// the first such byte.
constexpr std::uint64_t special_bytes(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  const auto zero_bytes = [](std::uint64_t v) { return (v - ones) & ~v & high; };
  return ((w - ones * 0x20) & ~w & high) | zero_bytes(w ^ (ones * '"')) | zero_bytes(w ^ (ones * '\\'));
}

// The high bit of each byte from 0x80 up.
constexpr std::uint64_t non_ascii_bytes(std::uint64_t w) { return w & 0x8080808080808080ULL; }

// Index of the first marked byte of a mask that is not zero.
inline unsigned first_marked(std::uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)) / 8; }

#if defined(__SSE2__)
// Bit i set where byte i of the block is a quote, a backslash or a control character.
inline unsigned special_bytes(__m128i block) {
  // Unsigned "below 0x20": the byte equals its minimum with 0x1F.
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(0x1F)), block);
  const __m128i quote_or_backslash =
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\\')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, quote_or_backslash)));
}
#endif

// The end of the plain run that starts at `p`: the first quote, backslash or control character
// (or byte from 0x80 up, when those end the run too), or `end`. Sixteen bytes at a time where
// SSE2 is there (every x86-64 build), then eight, then one.
inline const char* plain_run_end(const char* p, const char* const end, bool stop_at_non_ascii) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned marked = special_bytes(block);
    if (stop_at_non_ascii) marked |= static_cast<unsigned>(_mm_movemask_epi8(block));
    if (marked != 0) return p + std::countr_zero(marked);
    p += 16;
  }
#endif
  while (end - p >= 8) {
    const std::uint64_t word = load_word(p);
    const std::uint64_t marked = special_bytes(word) | (stop_at_non_ascii ? non_ascii_bytes(word) : 0);
    if (marked != 0) return p + first_marked(marked);
    p += 8;
  }
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20 || (c >= 0x80 && stop_at_non_ascii)) break;
  }
  return p;
}

// In text not known to be UTF-8: the end of the plain run at `p` when the run is ASCII and
// well-formed two-byte sequences (most words of Latin, Cyrillic, Hebrew... script), settled by a
// few masks over each sixteen-byte block; nullptr for anything else (three- and four-byte
// sequences, faults, a run reaching the last sixteen bytes of the text), which the caller then
// reads the general way.
inline const char* two_byte_run_end(const char* p, const char* const end) {
#if defined(__SSE2__)
  const auto marked = [](__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); };
  unsigned carried = 0;  // a continuation at the block's first byte, called for by the block before
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned special = special_bytes(block);
    const unsigned length = special != 0 ? static_cast<unsigned>(std::countr_zero(special)) : 16;
    const unsigned in_run = (1u << length) - 1;
    // Signed compares: 0x80..0xBF are the bytes below -64, 0xC2..0xDF those from -62 to -33.
    const unsigned non_ascii = marked(block) & in_run;
    const unsigned continuation = marked(_mm_cmplt_epi8(block, _mm_set1_epi8(-64))) & in_run;
    const unsigned lead = marked(_mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(-63)),
                                               _mm_cmplt_epi8(block, _mm_set1_epi8(-32)))) & in_run;
    const unsigned called = (lead << 1) | carried;
    // Every byte from 0x80 up is a lead or a continuation, and the continuations are exactly the
    // bytes after the leads; a continuation called for where the run ends fails.
    if (non_ascii != (lead | continuation) || continuation != (called & in_run)) return nullptr;
    if (special != 0) return (called >> length) & 1 ? nullptr : p + length;
    carried = called >> 16;
    p += 16;
  }
#else
  static_cast<void>(end);
#endif
  static_cast<void>(p);
  return nullptr;
}

// In text not known to be UTF-8: the end of the plain run at `p` when the run is well-formed
// UTF-8 (the usual words through two_byte_run_end, anything else through the whole-text check),
// else nullptr. Inlined: the dictionary reader calls it for every text.
[[gnu::always_inline]] inline const char* utf8_run_end(const char* p, const char* const end) {
  if (const char* run_end = two_byte_run_end(p, end)) return run_end;
  const char* run_end = plain_run_end(p, end, false);
  return is_valid_utf8(std::string_view(p, static_cast<std::size_t>(run_end - p))) ? run_end : nullptr;
}

}  // namespace tq::api::json
