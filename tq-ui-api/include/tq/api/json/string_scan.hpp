#pragma once
// The plain run of a JSON string: its bytes up to the first quote, backslash or control character
// below U+0020 (and, where the text is not known to be UTF-8, up to the first byte from 0x80 up).
// One predicate says which bytes end a run; a kernel per width finds the first of them in its
// piece (sixteen bytes where SSE2 is there, which is every x86-64 build, eight in a word, one),
// and one loop runs the kernels, the widest first.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tq/api/json/sse2_bytes.hpp"
#include "tq/api/json/utf8.hpp"

namespace tq::api::json {

// The bytes that end a plain run, which are also the bytes a written string escapes.
constexpr bool ends_plain_run(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");

inline std::uint64_t load_word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// A kernel marks, among the kWidth bytes at `p`, those that end the run (at least the first of
// them, in a shape of its own), and tells from marks that are not zero how many bytes the run
// takes before the first.

struct ByteScan {
  static constexpr std::ptrdiff_t kWidth = 1;
  static unsigned marks(const char* p, bool stop_at_non_ascii) {
    const auto c = static_cast<unsigned char>(*p);
    return ends_plain_run(c) || (stop_at_non_ascii && c >= 0x80) ? 1 : 0;
  }
  static unsigned run_length(unsigned) { return 0; }
};

// The high bit of a byte marks it, by the classic "has a byte below n" test: the lowest mark is
// exactly the first byte that ends the run; any false marks lie above it.
struct WordScan {
  static constexpr std::ptrdiff_t kWidth = 8;
  static constexpr std::uint64_t run_end_high_bits(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t high = 0x8080808080808080ULL;
    const auto zero_bytes = [](std::uint64_t v) { return (v - ones) & ~v & high; };
    return ((w - ones * 0x20) & ~w & high) | zero_bytes(w ^ (ones * '"')) | zero_bytes(w ^ (ones * '\\'));
  }
  static constexpr std::uint64_t non_ascii_high_bits(std::uint64_t w) { return w & 0x8080808080808080ULL; }
  static std::uint64_t marks(const char* p, bool stop_at_non_ascii) {
    const std::uint64_t word = load_word(p);
    return run_end_high_bits(word) | (stop_at_non_ascii ? non_ascii_high_bits(word) : 0);
  }
  static unsigned run_length(std::uint64_t marks) { return static_cast<unsigned>(std::countr_zero(marks)) / 8; }
};

#if defined(__SSE2__)
// Bit i marks byte i.
struct BlockScan {
  static constexpr std::ptrdiff_t kWidth = 16;
  static unsigned marks(const char* p, bool stop_at_non_ascii) {
    const __m128i block = sse2::load(p);
    const unsigned run_ends = sse2::run_end_bits(block);
    return stop_at_non_ascii ? run_ends | sse2::high_bits(block) : run_ends;
  }
  static unsigned run_length(unsigned marks) { return static_cast<unsigned>(std::countr_zero(marks)); }
};
#endif

// Moves `p` over the pieces of Scan's width that the run takes whole; whether it then stands at
// the byte that ends the run (rather than where fewer than kWidth bytes are left). These templates
// are declared inline: without it GCC left the scan out of the dictionary reader's loop, which
// then read 1.2 times slower.
template <class Scan>
inline bool scan_pieces(const char*& p, const char* const end, bool stop_at_non_ascii) {
  while (end - p >= Scan::kWidth) {
    if (const auto marks = Scan::marks(p, stop_at_non_ascii); marks != 0) {
      p += Scan::run_length(marks);
      return true;
    }
    p += Scan::kWidth;
  }
  return false;
}

// The end of the plain run that starts at `p`, or `end`: the given kernels in turn, then ByteScan
// for the bytes they leave.
template <class... Scans>
inline const char* plain_run_end_by(const char* p, const char* const end, bool stop_at_non_ascii) {
  static_cast<void>((scan_pieces<Scans>(p, end, stop_at_non_ascii) || ...) ||
                    scan_pieces<ByteScan>(p, end, stop_at_non_ascii));
  return p;
}

inline const char* plain_run_end(const char* p, const char* const end, bool stop_at_non_ascii) {
#if defined(__SSE2__)
  return plain_run_end_by<BlockScan, WordScan>(p, end, stop_at_non_ascii);
#else
  return plain_run_end_by<WordScan>(p, end, stop_at_non_ascii);
#endif
}

#if defined(__SSE2__)
// In text not known to be UTF-8: the end of the plain run at `p` when the run is ASCII and
// well-formed two-byte sequences (most words of Latin, Cyrillic, Hebrew... script), settled by a
// few masks over each sixteen-byte block; nullptr for anything else (three- and four-byte
// sequences, faults, a run reaching the last sixteen bytes of the text), which the caller then
// reads the general way.
inline const char* two_byte_run_end(const char* p, const char* const end) {
  unsigned carried = 0;  // a continuation at the block's first byte, called for by the block before
  while (end - p >= 16) {
    const __m128i block = sse2::load(p);
    const unsigned special = sse2::run_end_bits(block);
    const unsigned length = special != 0 ? static_cast<unsigned>(std::countr_zero(special)) : 16;
    const unsigned in_run = (1u << length) - 1;
    const unsigned non_ascii = sse2::high_bits(block) & in_run;
    const unsigned continuation = sse2::continuation_bits(block) & in_run;
    const unsigned lead = sse2::two_byte_lead_bits(block) & in_run;
    const unsigned called = sse2::called_continuations(carried, lead, 0);
    // Every byte from 0x80 up is a lead or a continuation, and the continuations are exactly the
    // bytes after the leads; a continuation called for where the run ends fails.
    if (non_ascii != (lead | continuation) || continuation != (called & in_run)) return nullptr;
    if (special != 0) return (called >> length) & 1 ? nullptr : p + length;
    carried = called >> 16;
    p += 16;
  }
  return nullptr;
}
#endif

// In text not known to be UTF-8: the end of the plain run at `p` when the run is well-formed
// UTF-8 (the usual words through two_byte_run_end, anything else through the whole-text check),
// else nullptr. Inlined: the dictionary reader calls it for every text.
[[gnu::always_inline]] inline const char* utf8_run_end(const char* p, const char* const end) {
#if defined(__SSE2__)
  if (const char* run_end = two_byte_run_end(p, end)) return run_end;
#endif
  const char* run_end = plain_run_end(p, end, false);
  return is_valid_utf8(std::string_view(p, static_cast<std::size_t>(run_end - p))) ? run_end : nullptr;
}

}  // namespace tq::api::json
