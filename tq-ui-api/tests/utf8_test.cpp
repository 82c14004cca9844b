// The whole-text UTF-8 check against a plain decoder, with every kind of fault and every kind of
// well-formed sequence at every offset of texts that span several 16-byte blocks.
#include "tq/api/json/utf8.hpp"

#include "tq/api/json/string_scan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tq::api::json {
namespace {

// Decodes each code point and checks its value: the shortest form, no surrogate, at most U+10FFFF.
bool decodes_as_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned lead = byte(i);
    const std::size_t length =
        lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
    if (length == 0 || text.size() - i < length) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

const struct {
  std::string_view bytes;
  bool well_formed;
} kPieces[] = {
    {"\xC2\x80", true},          {"\xDF\xBF", true},           {"\xD0\xB6\xD7\xA9", true},  // ж ש
    {"\xE0\xA0\x80", true},      {"\xED\x9F\xBF", true},       {"\xE2\x80\x94", true},      // U+0800, U+D7FF, —
    {"\xE4\xBD\xA0", true},      {"\xEF\xBF\xBF", true},       {"\xEE\x80\x80", true},      // 你, U+FFFF, U+E000
    {"\xF0\x90\x80\x80", true},  {"\xF0\x9F\x98\x80", true},   {"\xF4\x8F\xBF\xBF", true},  // U+10000, 😀, U+10FFFF
    {"\xC3", false},             {"\xE2\x82", false},          {"\xF0\x9F\x98", false},     // cut short
    {"\xC3(", false},            {"\xE2(\xA1", false},         {"\xF0\x9F(\x80", false},
    {"\xDF\xC0", false},         {"\xE1\x80\xC0", false},                                 // nothing to continue
    {"\xC0\x80", false},         {"\xC1\xBF", false},          {"\xE0\x80\xAF", false},     // overlong
    {"\xE0\x9F\xBF", false},     {"\xF0\x80\x80\x80", false},  {"\xF0\x8F\xBF\xBF", false},
    {"\xED\xA0\x80", false},     {"\xED\xBF\xBF", false},                                   // surrogates
    {"\xF4\x90\x80\x80", false}, {"\x80", false},              {"\xBF\xBF", false},         // above U+10FFFF, stray
    {"\xF5\x80\x80\x80", false}, {"\xF8\x88\x80\x80\x80", false}, {"\xFE", false}, {"\xFF", false},
};

// Texts of three blocks and more: ASCII, dense two-byte, dense three-byte, and all lengths mixed.
const std::string_view kTexts[] = {
    "0123456789abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKL",
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80, \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
    "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xB6\xC3\xBC\xC3\x9F\xD1\x91\xD0\xB6",
    "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\xEF\xBC\x8C\xE8\xBF\x99\xE6\x98\xAF\xE4\xB8\x80\xE4\xB8\xAA"
    "\xE6\xB5\x8B\xE8\xAF\x95\xE3\x80\x82\xE2\x80\x94\xE2\x80\x9C\xE2\x80\x9D\xEA\xB0\x80\xED\x95\x9C",
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 b\xD7\xA9\xE0\xA4\xA8\xF4\x8F\xBF\xBF c\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80"
    "\xED\x9F\xBF\xE1\x80\x80 d",
};

TEST(Utf8Check, AgreesWithADecoderForEveryPieceAtEveryOffset) {
  for (const auto& piece : kPieces) {
    EXPECT_EQ(decodes_as_utf8(piece.bytes), piece.well_formed) << ::testing::PrintToString(piece.bytes);
  }
  for (const auto text : kTexts) {
    ASSERT_TRUE(decodes_as_utf8(text));
    ASSERT_TRUE(is_valid_utf8(text));
    for (const auto& piece : kPieces) {
      for (std::size_t at = 0; at <= text.size(); ++at) {
        std::string sample(text);
        sample.insert(at, piece.bytes);
        ASSERT_EQ(is_valid_utf8(sample), decodes_as_utf8(sample)) << ::testing::PrintToString(sample);
        // Where the piece lands between two sequences, the verdict is the piece's own.
        if (decodes_as_utf8(text.substr(0, at))) {
          ASSERT_EQ(is_valid_utf8(sample), piece.well_formed) << ::testing::PrintToString(sample);
        }
      }
    }
  }
}

// Random runs of the same pieces, mostly well-formed, of every length up to a few blocks.
TEST(Utf8Check, AgreesWithADecoderOnRandomRunsOfPieces) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> roll(0, 99);
  int rejected = 0;
  for (int run = 0; run < 5000; ++run) {
    std::string sample;
    while (sample.size() < static_cast<std::size_t>(run % 80)) {
      const auto& piece = kPieces[pick(random)];
      if (roll(random) < 40) {
        sample += std::string(static_cast<std::size_t>(roll(random) % 20), 'x');
      } else if (piece.well_formed || roll(random) < 3) {
        sample += piece.bytes;
      }
    }
    rejected += decodes_as_utf8(sample) ? 0 : 1;
    ASSERT_EQ(is_valid_utf8(sample), decodes_as_utf8(sample)) << ::testing::PrintToString(sample);
  }
  EXPECT_GT(rejected, 100);  // the faults are not too rare to be met
}

// The block-wise scan of runs of ASCII and two-byte sequences either declines or agrees with the
// general way: the end of the plain run, which must then be well-formed; across blocks too.
TEST(Utf8Check, TwoByteRunScanAgreesWithTheGeneralWayOrDeclines) {
  const std::string_view bytes[] = {"a", "1", " ", "\"", "\\", "\x01", "\x1F", "\x7F", "\xC2", "\xC3", "\xDF",
                                    "\xD0", "\x80", "\xA9", "\xBF", "\xC0", "\xC1", "\xE2", "\xF0", "\xFF"};
  std::mt19937 random(7);
  std::size_t taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) {
      // Mostly letters and two-byte pairs, so that many runs are ones the scan can take.
      const auto pick = random() % 10;
      text += pick < 4 ? std::string("\xD0\xB6") : pick < 7 ? std::string("a") : std::string(bytes[random() % std::size(bytes)]);
    }
    text += "\"" + std::string(16, 'z');
    const char* const end = text.data() + text.size();
    const char* two_byte_end = two_byte_run_end(text.data(), end);
    if (two_byte_end == nullptr) continue;
    ++taken;
    const char* run_end = plain_run_end(text.data(), end, false);
    ASSERT_EQ(two_byte_end, run_end) << text;
    ASSERT_TRUE(decodes_as_utf8(std::string_view(text.data(), static_cast<std::size_t>(run_end - text.data())))) << text;
  }
  EXPECT_GT(taken, 2000U);
  std::string word;
  for (int i = 0; i < 11; ++i) word += "\xD0\xB6";  // a lead at the end of the first block
  word += "\"" + std::string(16, 'z');
  EXPECT_EQ(two_byte_run_end(word.data(), word.data() + word.size()), word.data() + 22);
  const std::string cut = "ab\xD0\"" + std::string(16, 'z');
  EXPECT_EQ(two_byte_run_end(cut.data(), cut.data() + cut.size()), nullptr);
}

}  // namespace
}  // namespace tq::api::json
