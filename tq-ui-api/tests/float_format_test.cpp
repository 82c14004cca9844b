#include "tq/api/json/float_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tq/api/json/codec.hpp"
#include "tq/api/json/text_reader.hpp"

namespace tq::api::json {
namespace {

struct F32Case {
  float value;
  const char* text;
};

TEST(FloatFormat, F32IsShortestWithPlainRangeMinusSixToTwelve) {
  const F32Case cases[] = {
      {0.1F, "0.1"},
      {0.35F, "0.35"},
      {1.0F, "1.0"},
      {64.0F, "64.0"},
      {12.5F, "12.5"},
      {-1.5F, "-1.5"},
      {2500000.0F, "2500000.0"},
      {123456789.0F, "123456790.0"},
      {0.000001F, "0.000001"},
      {0.0000015F, "0.0000015"},
      {1e-7F, "1e-7"},
      {1.5e-7F, "1.5e-7"},
      {1e12F, "1000000000000.0"},
      {1e13F, "1e+13"},
      {2.5e20F, "2.5e+20"},
      {-2.5e20F, "-2.5e+20"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {0.0F, "0.0"},
      {-0.0F, "-0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_f32(out, c.value);
    EXPECT_EQ(out, c.text);
  }
}

// What a reader makes of the text: Codec<float> over JSON text, as the store reads the file.
float read_back(const std::string& text) {
  TextReader reader(text);
  float value = 0;
  EXPECT_TRUE(Codec<float>::read(reader, value)) << text;
  return value;
}

// The float's own shortest digits whose 64-bit float lies exactly halfway between two 32-bit
// floats, so that the reader's second step rounds to the neighbour; the writer takes the shortest
// digits that survive both steps instead.
TEST(FloatFormat, F32WhoseShortestDigitsRoundAwayThroughTheWideFloatGetsDigitsThatReadBack) {
  const struct {
    std::uint32_t bits;
    const char* text;
  } cases[] = {
      {0x15ae43fd, "7.0385307e-26"},
      {0x95ae43fd, "-7.0385307e-26"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_f32(out, std::bit_cast<float>(c.bits));
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read_back(out)), c.bits);
  }
}

// The significant digits of a written number, without sign, point, exponent or padding zeros.
std::string significant_digits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

std::string own_shortest_digits(float value) {
  char text[64];
  const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  return significant_digits(std::string(text, static_cast<std::size_t>(end - text)));
}

// A strided sample over every bit pattern (the whole sweep is bench/f32_round_trip_sweep): each
// finite value reads back bit for bit and keeps the float's own shortest digits.
TEST(FloatFormat, F32SampleReadsBackBitForBitWithItsOwnShortestDigits) {
  int checked = 0;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFF; bits += 4093) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    std::string out;
    append_f32(out, value);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read_back(out)), bits) << out;
    EXPECT_EQ(significant_digits(out), own_shortest_digits(value)) << out;
    ++checked;
  }
  EXPECT_GT(checked, 1'000'000);
}

struct F64Case {
  double value;
  const char* text;
};

TEST(FloatFormat, F64DescriptionKeepsPointZeroAndSwitchesToExponentOutsideMinusFiveToFifteen) {
  const F64Case cases[] = {
      {64.0, "64.0"},
      {1.5, "1.5"},
      {-1.0, "-1.0"},
      {0.00001, "0.00001"},
      {0.000012345, "0.000012345"},
      {0.000001, "1e-6"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1e300, "1e300"},
      {1.5e-300, "1.5e-300"},
      {18446744073709551616.0, "1.8446744073709552e19"},
      {-0.0, "-0.0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_f64_description(out, c.value);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
}  // namespace tq::api::json
