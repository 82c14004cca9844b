/*
 * Checks the message layer of telemetry: locale_tag picks LANG over LC_ALL and falls back to
 * "unknown", the two JSON writers emit compact objects with fields in struct order and escaped
 * strings, and make_install_ping fills in OS, locale and channel itself. Environment changes go
 * through scoped guards that restore the old values when each case or test ends.
 */
#include "telemetry/telemetry_messages.hpp"

#include <gtest/gtest.h>

#include "telemetry_test_support.hpp"

namespace {

using tq_test::ScopedEnv;

// Each row sets both variables through ScopedEnvValue, where nullptr unsets one. The guards are
// rebuilt on every iteration, so no row sees the previous row's values.
TEST(LocaleTag, LangThenLcAllThenUnknown) {
  struct Case {
    const char* lang;
    const char* lc_all;
    std::string want;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8"},
      {"", "ru_RU.UTF-8", ""},  // an empty LANG is an answer of its own
      {nullptr, "ru_RU.UTF-8", "ru_RU.UTF-8"},
      {nullptr, "", ""},
      {nullptr, nullptr, "unknown"},
      {tq_test::not_unicode, "he_IL", "he_IL"},  // not valid Unicode counts as unset
      {tq_test::not_unicode, tq_test::not_unicode, "unknown"},
      {" C ", nullptr, " C "},  // sent unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang ? c.lang : "<unset>") + " / " + (c.lc_all ? c.lc_all : "<unset>"));
    tq_test::ScopedEnvValue lang("LANG", c.lang);
    tq_test::ScopedEnvValue lc_all("LC_ALL", c.lc_all);
    EXPECT_EQ(tq::pro::locale_tag(), c.want);
  }
}

TEST(TelemetryMessages, CompactJsonInFieldOrder) {
  const tq::pro::InstallPing ping{"0b6f1f0e-3c1a-4d2e-9f00-1234567890ab", "0.4.1", "linux x86_64", "de_DE.UTF-8",
                                  "beta"};
  EXPECT_EQ(tq::pro::install_ping_to_json(ping),
            R"({"install_id":"0b6f1f0e-3c1a-4d2e-9f00-1234567890ab","version":"0.4.1","os":"linux x86_64",)"
            R"("locale":"de_DE.UTF-8","channel":"beta"})");
  EXPECT_EQ(tq::pro::heartbeat_to_json({"id", "0.4.1"}), R"({"install_id":"id","version":"0.4.1"})");
}

TEST(TelemetryMessages, StringsAreEscaped) {
  const std::string odd = "a\"b\\c/\n\t\x01\x7f\xC3\xA9";
  EXPECT_EQ(tq::pro::heartbeat_to_json({odd, ""}),
            "{\"install_id\":\"a\\\"b\\\\c/\\n\\t\\u0001\x7f\xC3\xA9\",\"version\":\"\"}");
}

TEST(TelemetryMessages, InstallPingCarriesBuildSystemLocaleAndChannel) {
  ScopedEnv lang("LANG", "he_IL.UTF-8");
  const tq::pro::InstallPing ping = tq::pro::make_install_ping("id", "0.4.1");
  EXPECT_EQ(ping.install_id, "id");
  EXPECT_EQ(ping.version, "0.4.1");
  EXPECT_EQ(ping.locale, "he_IL.UTF-8");
  EXPECT_EQ(ping.channel, "beta");
#if defined(_WIN32) && defined(__x86_64__)
  EXPECT_EQ(ping.os, "windows x86_64");
#elif defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(ping.os, "linux x86_64");
#endif
}

}  // namespace
