/*
 * Checks that random_uuid_v4 gives 36-character lower-case hyphenated version-4 identifiers and
 * that 64 draws are all distinct.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tq/platform/uuid.hpp"

namespace {

TEST(RandomUuid, LowerCaseHyphenatedVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = tq::platform::random_uuid_v4();
    SCOPED_TRACE(id);
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t k = 0; k < id.size(); ++k) {
      // Positions 8, 13, 18 and 23 are the hyphens of the 8-4-4-4-12 grouping; every other
      // position must be a lower-case hex digit.
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(id[k], '-');
      } else {
        EXPECT_NE(std::string("0123456789abcdef").find(id[k]), std::string::npos);
      }
    }
    EXPECT_EQ(id[14], '4');                                          // version nibble
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);  // variant bits 10
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
