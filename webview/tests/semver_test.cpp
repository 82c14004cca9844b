/*
 * Tests SemVer::parse. Expected values list major, minor, patch, pre-release and build, and each
 * refused text breaks one rule, such as part count, leading zero or empty identifier.
 */
#include <gtest/gtest.h>

#include "tq/webview/app_context.hpp"

using tq::webview::SemVer;

TEST(SemVer, ParsesReleaseAndOptionalParts) {
  EXPECT_EQ(SemVer::parse("0.4.1"), (SemVer{0, 4, 1, "", ""}));
  EXPECT_EQ(SemVer::parse("10.20.30-rc.1+build.5"), (SemVer{10, 20, 30, "rc.1", "build.5"}));
}

TEST(SemVer, RefusesMalformedVersions) {
  for (const char* text : {"", "0.4", "0.4.1.0", "01.4.1", "0.4.x", "0.4.1-", "0.4.1+", "0..1", "-1.0.0", "0.4.1-a..b"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SemVer::parse(text).has_value());
  }
}
