// The kernels of every width against the one byte predicate: each byte value at each place of
// texts that span blocks, words and the byte tail.
#include "tq/api/json/string_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tq/api/json/writer.hpp"

namespace tq::api::json {
namespace {

constexpr std::size_t kMaxLength = 40;  // two blocks, a word and a tail

// The run's end by the predicate alone.
const char* run_end_by_predicate(std::string_view text, bool stop_at_non_ascii) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (ends_plain_run(c) || (stop_at_non_ascii && c >= 0x80)) return text.data() + i;
  }
  return text.data() + text.size();
}

// Calls `check(text)` for every byte value at every place of every length up to kMaxLength, the
// other bytes being `filler`.
template <class Check>
void for_each_byte_at_each_place(char filler, Check check) {
  for (std::size_t length = 1; length <= kMaxLength; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(length, filler);
        text[at] = static_cast<char>(byte);
        check(text);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(StringScan, EveryKernelEndsTheRunWhereThePredicateSays) {
  const std::string_view empty;
  EXPECT_EQ(plain_run_end(empty.data(), empty.data(), true), empty.data());
  // The fillers beside the predicate's limits: a borrow or a carry from the byte under test that
  // spilt into its neighbours would mark them.
  for (const char filler : {'a', ' ', '!', '\x7F', '\xC3'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(filler)));
    for (const bool stop_at_non_ascii : {false, true}) {
      for_each_byte_at_each_place(filler, [&](const std::string& text) {
        const char* const end = text.data() + text.size();
        const char* const expected = run_end_by_predicate(text, stop_at_non_ascii);
        const auto shown = [&] { return ::testing::PrintToString(text); };
        ASSERT_EQ(plain_run_end(text.data(), end, stop_at_non_ascii), expected) << shown();
        ASSERT_EQ(plain_run_end_by<WordScan>(text.data(), end, stop_at_non_ascii), expected) << shown();
        ASSERT_EQ(plain_run_end_by<>(text.data(), end, stop_at_non_ascii), expected) << shown();
      });
    }
  }
}

#if defined(__SSE2__)
// The two-byte scan takes every run of ASCII and well-formed two-byte sequences that ends before
// the last block, and nothing else: each byte value at each place, a byte from 0x80 up followed
// by a continuation byte where the run goes on (across a block's end too), so that only the
// leads 0xC2..0xDF make a sequence, and a lead at the run's end is cut short.
TEST(StringScan, TwoByteScanTakesExactlyTheRunsOfAsciiAndTwoByteSequences) {
  const std::string after = "\"" + std::string(16, 'z');
  for (std::size_t length = 1; length <= kMaxLength; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text = std::string(length, 'a') + after;
        text[at] = static_cast<char>(byte);
        if (byte >= 0x80 && at + 1 < length) text[at + 1] = '\x80';
        const bool takes = byte < 0x80 || (byte >= 0xC2 && byte <= 0xDF && at + 1 < length);
        const char* const end = text.data() + text.size();
        ASSERT_EQ(two_byte_run_end(text.data(), end), takes ? plain_run_end(text.data(), end, false) : nullptr)
            << ::testing::PrintToString(text);
      }
    }
  }
}
#endif

// The writer's word-wise copy of a string gives the same bytes as the general quoting for every
// byte value at every place, from a buffer too small for the text.
TEST(StringScan, WriterStringAgreesWithTheGeneralQuoting) {
  {
    Writer w(Writer::Layout::Compact, 1);
    w.string("");
    EXPECT_EQ(w.take(), "\"\"");
  }
  for_each_byte_at_each_place('a', [](const std::string& text) {
    std::string expected;
    append_quoted(expected, text);
    Writer w(Writer::Layout::Compact, 1);
    w.string(text);
    ASSERT_EQ(w.take(), expected) << ::testing::PrintToString(text);
  });
}

}  // namespace
}  // namespace tq::api::json
