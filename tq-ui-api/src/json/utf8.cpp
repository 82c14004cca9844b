#include "tq/api/json/utf8.hpp"

#include <bit>

#include "tq/api/json/sse2_bytes.hpp"
#include "tq/api/json/string_scan.hpp"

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
    const __m128i block = sse2::load(p);
    const unsigned non_ascii = sse2::high_bits(block);
    if ((non_ascii | carried) == 0) {
      p += 16;
      continue;
    }
    const unsigned continuation = sse2::continuation_bits(block);
    const unsigned lead2 = sse2::two_byte_lead_bits(block);
    const unsigned lead3 = sse2::from_to_bits(block, 0xE1, 0xEF) & ~sse2::equal_bits(block, 0xED);
    const unsigned called = sse2::called_continuations(carried, lead2, lead3);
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
#endif

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
#if defined(__SSE2__)
  p = check_blocks(p, end);
  if (p == nullptr) return false;
#endif
  // Eight bytes at once while they are ASCII.
  while (end - p >= 8 && WordScan::non_ascii_high_bits(load_word(reinterpret_cast<const char*>(p))) == 0) p += 8;
  return check_sequences(p, end, end) != nullptr;
}

}  // namespace tq::api::json
