#pragma once
// The SSE2 pieces of the sixteen-byte scans (the plain run of a string, the UTF-8 checks), kept
// in one place so that each byte class is spelled once. A mask has bit i for byte i of a block.
// Internal to those scans; empty where SSE2 is not there.
#if defined(__SSE2__)
#include <emmintrin.h>

namespace tq::api::json::sse2 {

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline __m128i each(unsigned char value) { return _mm_set1_epi8(static_cast<char>(value)); }

// The bytes whose high bit is set: of a block, those from 0x80 up; of a compare, the matches.
inline unsigned high_bits(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

inline unsigned equal_bits(__m128i block, unsigned char value) {
  return high_bits(_mm_cmpeq_epi8(block, each(value)));
}

// The quote, the backslash and the control characters: the bytes that end a plain run.
inline unsigned run_end_bits(__m128i block) {
  // Unsigned "below 0x20": the byte equals its minimum with 0x1F.
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, each(0x1F)), block);
  const __m128i quote_or_backslash =
      _mm_or_si128(_mm_cmpeq_epi8(block, each('"')), _mm_cmpeq_epi8(block, each('\\')));
  return high_bits(_mm_or_si128(control, quote_or_backslash));
}

// The bytes from `low` to `high`, both from 0x81 up. SSE2 compares bytes as signed numbers; from
// 0x80 up to 0xFF their order is the unsigned one.
inline unsigned from_to_bits(__m128i block, unsigned char low, unsigned char high) {
  return high_bits(_mm_and_si128(_mm_cmpgt_epi8(block, each(static_cast<unsigned char>(low - 1))),
                                 _mm_cmplt_epi8(block, each(static_cast<unsigned char>(high + 1)))));
}

// 0x80..0xBF: the bytes below 0xC0 as signed numbers are these and no ASCII.
inline unsigned continuation_bits(__m128i block) { return high_bits(_mm_cmplt_epi8(block, each(0xC0))); }

// The leads of the two-byte sequences (0xC2..0xDF; 0xC0 and 0xC1 would be overlong).
inline unsigned two_byte_lead_bits(__m128i block) { return from_to_bits(block, 0xC2, 0xDF); }

// The continuation bytes that the leads of a block call for, with `carried`, those the block
// before called for at this block's start: one after each two-byte lead, two after each
// three-byte lead. Bits 16 and 17 are called for at the start of the next block.
inline unsigned called_continuations(unsigned carried, unsigned two_byte_leads, unsigned three_byte_leads) {
  return carried | (two_byte_leads << 1) | (three_byte_leads << 1) | (three_byte_leads << 2);
}

}  // namespace tq::api::json::sse2
#endif
