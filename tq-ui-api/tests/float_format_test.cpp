#include "tq/api/json/float_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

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
