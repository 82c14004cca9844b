/*
 * Tests the stored state of telemetry in the shared folder under the temporary home: strict
 * parsing and writing of last_heartbeat, the switch made by the opt-out variable and the
 * telemetry_disabled marker, and how each call reports a folder that cannot be named or made.
 * Reads never fail, so a missing, unreadable or unresolvable state counts as 0 or enabled. Writes
 * and switches instead return the folder's error text.
 */
#include "telemetry/telemetry_state.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "telemetry_test_support.hpp"
#include "tq/platform/environment.hpp"

namespace {

using tq_test::file_text;
using tq_test::folder_names;
using tq_test::put_file;
using tq_test::ScopedEnv;
namespace fs = std::filesystem;

using TelemetryState = tq_test::TelemetryFolderTest;

// Surrounding white space, Unicode spaces included, is trimmed. What remains must be an optional
// sign and decimal digits within int64, or the value is 0. So "007" reads 7, while one past
// INT64_MAX, "1.5" or "0x10" read 0.
TEST_F(TelemetryState, ReadsLastHeartbeatStrictly) {
  struct Case {
    std::optional<std::string> content;  // empty: no file
    std::int64_t want;
  };
  const Case cases[] = {
      {" 120\r\n", 120},
      {"120", 120},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"\t\v\f 9 \n", 9},
      {"\xC2\xA0" "7" "\xE3\x80\x80", 7},          // no-break space, ideographic space
      {"\xE2\x80\x8B" "7", 0},                     // zero-width space is not white space
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {"--5", 0},
      {"12a", 0},
      {"1.5", 0},
      {"1e3", 0},
      {"0x10", 0},
      {"1 2", 0},
      {"", 0},
      {" \r\n", 0},
      {"\xFF" "5", 0},                             // not UTF-8: unreadable
      {std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.value_or("<no file>"));
    fs::create_directories(dir());
    fs::remove(dir() / "last_heartbeat");
    if (c.content) put_file(dir() / "last_heartbeat", *c.content);
    EXPECT_EQ(tq::pro::read_last_heartbeat(), c.want);
  }
}

// A folder in the file's place reads as 0, like a missing file.
TEST_F(TelemetryState, FolderNamedLastHeartbeatReadsZero) {
  fs::create_directories(dir() / "last_heartbeat");
  EXPECT_EQ(tq::pro::read_last_heartbeat(), 0);
}

// Writes the bare decimal with no newline and leaves no other file behind. Each value reads back
// unchanged, INT64_MIN included.
TEST_F(TelemetryState, WritesLastHeartbeatAsBareDigits) {
  struct Case {
    std::int64_t seconds;
    std::string bytes;
  };
  const Case cases[] = {
      {120, "120"},
      {0, "0"},
      {-5, "-5"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(tq::pro::write_last_heartbeat(c.seconds).has_value());
    EXPECT_EQ(file_text(dir() / "last_heartbeat"), c.bytes);
    EXPECT_EQ(tq::pro::read_last_heartbeat(), c.seconds);
    EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"last_heartbeat"});
  }
}

// Any value, even empty or "0", disables telemetry. Only an unset variable, or one that is not
// valid Unicode, leaves it on.
TEST_F(TelemetryState, EnvironmentVariableDisablesWhateverItsValue) {
  struct Case {
    const char* value;
    bool enabled;
  };
  const Case cases[] = {
      {"", false}, {"0", false}, {"false", false}, {"1", false},
      {tq_test::not_unicode, true},  // not valid Unicode: counts as unset
      {nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "<unset>");
    tq_test::ScopedEnvValue opt_out("STROVAN_DISABLE_TELEMETRY", c.value);
    EXPECT_EQ(tq::pro::telemetry_is_enabled(), c.enabled);
  }
}

// The variable is checked first and short-circuits: the folder is not even created, and
// set_enabled(true) reports success without turning telemetry on. The variable itself is left
// alone.
TEST_F(TelemetryState, VariableWinsOverEnabling) {
  ScopedEnv opt_out("STROVAN_DISABLE_TELEMETRY", "");
  EXPECT_FALSE(tq::pro::telemetry_is_enabled());
  EXPECT_FALSE(fs::exists(home_.path() / "Quorvel"));  // the marker is not even looked for
  ASSERT_TRUE(tq::pro::telemetry_set_enabled(true).has_value());
  EXPECT_FALSE(tq::pro::telemetry_is_enabled());
  EXPECT_EQ(tq::platform::environment_variable("STROVAN_DISABLE_TELEMETRY"), "");
}

// Disabling writes a marker file holding "1" and can be repeated without error. Enabling removes
// the marker, and also succeeds when there is nothing to remove.
TEST_F(TelemetryState, MarkerSwitchesTelemetryOffAndOn) {
  EXPECT_TRUE(tq::pro::telemetry_is_enabled());
  EXPECT_TRUE(fs::is_directory(dir()));  // created as a side effect
  ASSERT_TRUE(tq::pro::telemetry_set_enabled(true).has_value());  // no marker: still success

  ASSERT_TRUE(tq::pro::telemetry_set_enabled(false).has_value());
  ASSERT_TRUE(tq::pro::telemetry_set_enabled(false).has_value());
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"telemetry_disabled"});
  EXPECT_EQ(file_text(dir() / "telemetry_disabled"), "1");
  EXPECT_FALSE(tq::pro::telemetry_is_enabled());

  ASSERT_TRUE(tq::pro::telemetry_set_enabled(true).has_value());
  EXPECT_TRUE(folder_names(dir()).empty());
  EXPECT_TRUE(tq::pro::telemetry_is_enabled());
}

// Only a marker file is removed. A folder of that name still disables telemetry, and
// set_enabled(true) reports success but leaves the folder in place.
TEST_F(TelemetryState, FolderNamedMarkerDisablesAndStays) {
  fs::create_directories(dir() / "telemetry_disabled");  // empty, so a careless remove() would take it
  EXPECT_FALSE(tq::pro::telemetry_is_enabled());
  ASSERT_TRUE(tq::pro::telemetry_set_enabled(true).has_value());
  EXPECT_TRUE(fs::is_directory(dir() / "telemetry_disabled"));
  EXPECT_FALSE(tq::pro::telemetry_is_enabled());
}

TEST_F(TelemetryState, FolderFailures) {
  put_file(home_.path() / "plain-file", "x");
  struct Case {
    const char* name;
    std::optional<fs::path> roaming;  // empty: no roaming folder can be named
    std::string error;  // beginning with " (os error": the end of the text
  };
  // An expected text starting with " (os error" is matched as a suffix only, so the system's
  // message before the code may differ.
  const auto same_error = [](const std::string& text, const std::string& want) {
    return want.starts_with(" (os error") ? text.ends_with(want) : text == want;
  };
  const Case cases[] = {
      {"no roaming folder", std::nullopt, "no app data dir"},
#if !defined(_WIN32)
      {"folder under a file", home_.path() / "plain-file", "Not a directory (os error 20)"},
#else
      // Wine's message texts differ from Windows': only the code is compared.
      {"folder under a file", home_.path() / "plain-file", " (os error 183)"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.roaming) {
      // Pointing the roaming folder at a plain file makes creating the shared folder under it
      // fail.
      roaming_.point_at(*c.roaming);
    } else {
      roaming_.make_unresolvable();
    }
    const auto dir = tq::pro::telemetry_dir();
    ASSERT_FALSE(dir.has_value());
    EXPECT_PRED2(same_error, dir.error().text, c.error);
    // Reads fall back to 0 and enabled instead of failing. Each write below reports the same error
    // as telemetry_dir.
    EXPECT_EQ(tq::pro::read_last_heartbeat(), 0);
    EXPECT_TRUE(tq::pro::telemetry_is_enabled());
    const auto written = tq::pro::write_last_heartbeat(120);
    ASSERT_FALSE(written.has_value());
    EXPECT_PRED2(same_error, written.error().text, c.error);
    for (const bool enabled : {true, false}) {
      const auto set = tq::pro::telemetry_set_enabled(enabled);
      ASSERT_FALSE(set.has_value());
      EXPECT_PRED2(same_error, set.error().text, c.error);
    }
  }
}

TEST_F(TelemetryState, MarkerWriteFailureIsReported) {
  // The marker path is taken by a non-empty folder, so writing the marker cannot replace it and
  // fails with an OS error. Its temporary file must not remain.
  fs::create_directories(dir() / "telemetry_disabled" / "inside");  // a folder that rename cannot replace
  const auto set = tq::pro::telemetry_set_enabled(false);
  ASSERT_FALSE(set.has_value());
#if defined(_WIN32)
  EXPECT_TRUE(set.error().text.ends_with(" (os error 5)")) << set.error().text;  // access denied
#else
  EXPECT_EQ(set.error().text, "Is a directory (os error 21)");
#endif
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"telemetry_disabled"});  // no temp file left
}

}  // namespace
