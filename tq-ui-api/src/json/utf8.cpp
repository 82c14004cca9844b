#include "tq/api/json/utf8.hpp"

#include "tq/api/json/string_scan.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <bit>
#endif

namespace tq::api::json {
namespace {

// The per-sequence rule from `p` up to `stop` or just past it (a sequence may end past it);
// nullptr at a fault.
const unsigned char* check_sequences(const unsigned char* p, const unsigned char* stop, const unsigned char* end) {
  while (p < stop) {
    const std::size_t length = utf8_sequence_length(p, end);
    if (length == 0) return nullptr;
    p += length;
  }
  return p;
}

#if defined(__SSE2__)
// Bit i of a mask stands for byte i of a 16-byte block.
unsigned marked(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

__m128i each(unsigned char value) { return _mm_set1_epi8(static_cast<char>(value)); }

// SSE2 compares bytes as signed numbers; from 0x80 up to 0xFF their order is the unsigned one.
unsigned bytes_from_to(__m128i block, unsigned char low, unsigned char high) {
  return marked(_mm_and_si128(_mm_cmpgt_epi8(block, each(low - 1)), _mm_cmplt_epi8(block, each(high + 1))));
}

// Sixteen bytes at a time over text that is ASCII, two-byte sequences and three-byte sequences whose
// second byte may be any continuation byte (all but those led by 0xE0 and 0xED): such a block is
// well-formed exactly when its bytes from 0x80 up are those leads and the continuation bytes they
// call for, which a few bit masks compare at once. A sequence may run on into the next block. Any
// other block (four-byte sequences, 0xE0 and 0xED leads, faults) goes through the per-sequence rule.
// Returns where the per-sequence rule takes over for the rest of the text, or nullptr at a fault.
const unsigned char* check_blocks(const unsigned char* p, const unsigned char* end) {
  unsigned carried = 0;  // continuation bytes at the start of this block called for by the block before
  const auto back_to_lead = [&] {
    if (carried != 0) {
      do {
        --p;
      } while ((*p & 0xC0) == 0x80);
      carried = 0;
    }
  };
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned non_ascii = marked(block);
    if ((non_ascii | carried) == 0) {
      p += 16;
      continue;
    }
    const unsigned continuation = marked(_mm_cmplt_epi8(block, each(0xC0)));
    const unsigned lead2 = bytes_from_to(block, 0xC2, 0xDF);
    const unsigned lead3 = bytes_from_to(block, 0xE1, 0xEF) & ~marked(_mm_cmpeq_epi8(block, each(0xED)));
    const unsigned called = carried | (lead2 << 1) | (lead3 << 1) | (lead3 << 2);
    if (non_ascii == (continuation | lead2 | lead3) && continuation == (called & 0xFFFF)) {
      carried = called >> 16;
      p += 16;
      continue;
    }
    // From the first byte that is not ASCII (or the lead of a sequence the block before left open)
    // to the last; the ASCII after it is read again as the start of the next block.
    const auto* block_start = p;
    if (carried != 0) {
      back_to_lead();
    } else {
      p += std::countr_zero(non_ascii);
    }
    p = check_sequences(p, block_start + std::bit_width(non_ascii), end);
    if (p == nullptr) return nullptr;
  }
  back_to_lead();
  return p;
}
#else
const unsigned char* check_blocks(const unsigned char* p, const unsigned char*) { return p; }
#endif

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  p = check_blocks(p, end);
  if (p == nullptr) return false;
  // Fewer than 16 bytes are left: eight at once where they are ASCII.
  if (end - p >= 8 && non_ascii_bytes(load_word(reinterpret_cast<const char*>(p))) == 0) p += 8;
  return check_sequences(p, end, end) != nullptr;
}

}  // namespace tq::api::json
