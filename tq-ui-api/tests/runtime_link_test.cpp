/*
 * Tests the link to the runtime process. It covers converting clock time to Unix milliseconds,
 * reading the status file the runtime leaves (a fresh default when it is absent), and the five
 * request functions, each of which writes the command file. The fixture points the shared folder
 * into a temporary directory, so files are read and written there.
 */
#include "tq/api/runtime_link.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <thread>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using RuntimeLinkTest = testing::SharedFolderTest;

// A reference clock in whole milliseconds, used to bracket the timestamps produced by the code
// under test.
std::uint64_t system_clock_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

// Sub-millisecond remainders are dropped, so 1s + 500ms + 999999ns gives 1500, and negative
// durations give 0 instead of wrapping around as unsigned values.
TEST(UnixMs, DropsTheRemainderAndClampsTimesBefore1970) {
  struct Case {
    std::chrono::nanoseconds since_epoch;
    std::uint64_t ms;
  } cases[] = {
      {-1ns, 0},
      {-1500ms, 0},
      {0ns, 0},
      {999'999ns, 0},
      {1ms, 1},
      {1s + 500ms + 999'999ns, 1500},
      {std::chrono::nanoseconds(1'765'000'000'123'456'789), 1'765'000'000'123},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since_epoch.count());
    EXPECT_EQ(unix_ms_from(c.since_epoch), c.ms);
  }
  // Reading the system clock before and after brackets now_unix_ms, which ties it to the system
  // clock in milliseconds.
  const std::uint64_t before = system_clock_ms();
  const std::uint64_t now = now_unix_ms();
  EXPECT_LE(before, now);
  EXPECT_LE(now, system_clock_ms());
}

TEST_F(RuntimeLinkTest, AbsentStatusFileGivesAFreshDefaultEachTimeAndCreatesNothing) {
  auto first = read_runtime_status();
  // The pause gives the two reads different clocks, so the strict comparison below shows that the
  // default's timestamp is taken on each read.
  std::this_thread::sleep_for(5ms);
  auto second = read_runtime_status();
  ASSERT_TRUE(first.has_value()) << first.error().to_string();
  ASSERT_TRUE(second.has_value()) << second.error().to_string();
  EXPECT_FALSE(first->is_running);
  EXPECT_FALSE(first->is_paused);
  EXPECT_EQ(first->mode, std::nullopt);
  // An absent file reports the backend as "unknown" rather than an empty string.
  EXPECT_EQ(first->backend, "unknown");
  EXPECT_EQ(first->process_id, std::nullopt);
  EXPECT_LT(first->updated_at_unix_ms, second->updated_at_unix_ms);
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(RuntimeLinkTest, StatusFileIsReadAsTheRuntimeLeftIt) {
  // The array form holds six positional fields; the last is the largest u64, to check that the
  // timestamp reads back without loss.
  put_file("runtime_status.json",
           "[true, false, \"Manual\", \"llm\", 4242, 18446744073709551615]");
  auto status = read_runtime_status();
  ASSERT_TRUE(status.has_value()) << status.error().to_string();
  EXPECT_TRUE(status->is_running);
  EXPECT_FALSE(status->is_paused);
  EXPECT_EQ(status->mode, SwitchMode::Manual);
  EXPECT_EQ(status->backend, "llm");
  EXPECT_EQ(status->process_id, 4242u);
  EXPECT_EQ(status->updated_at_unix_ms, 18446744073709551615ULL);
}

TEST_F(RuntimeLinkTest, EachRequestWritesTheFourLineCommandFile) {
  struct Case {
    CoreResult<void> (*request)();
    const char* kind;
  } cases[] = {
      {request_pause, "Pause"},
      {request_resume, "Resume"},
      {request_toggle_pause, "TogglePause"},
      {request_reload_config, "ReloadConfig"},
      {request_quit, "Quit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::uint64_t before = system_clock_ms();
    auto result = c.request();
    const std::uint64_t after = system_clock_ms();
    ASSERT_TRUE(result.has_value()) << result.error().to_string();

    // The file must be exactly the head, the decimal stamp and "\n}"; the stamp is cut out from
    // between them.
    const std::string text = file_text("runtime_command.json");
    const std::string head = std::string("{\n  \"kind\": \"") + c.kind +
                             "\",\n  \"requested_at_unix_ms\": ";
    ASSERT_TRUE(text.starts_with(head)) << text;
    ASSERT_TRUE(text.ends_with("\n}")) << text;
    // The trailing 2 removes the closing "\n}" from the slice.
    const std::string digits = text.substr(head.size(), text.size() - head.size() - 2);
    std::uint64_t stamp = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stamp);
    ASSERT_EQ(ec, std::errc()) << digits;
    // The whole slice must parse as one number, with no sign, space or other trailing text.
    ASSERT_EQ(end, digits.data() + digits.size()) << digits;
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    // Only the command file exists after each request, so no temporary files are left and each
    // request replaces the same file.
    EXPECT_EQ(listing(), (std::vector<std::string>{"runtime_command.json"}));
  }
}

}  // namespace
}  // namespace tq::api
