/*
 * Drives start_telemetry_with end to end against the loopback TestServer, with a fixed clock
 * injected through TelemetryOptions. The call writes install_id and install_pinged on the calling
 * thread and leaves the heartbeat and the install ping to detached threads. Tests therefore wait
 * for those threads before reading the server log or last_heartbeat, and the sorted log makes the
 * race between the two requests irrelevant.
 */
#include "telemetry/start_telemetry.hpp"

#include <gtest/gtest.h>

#include "telemetry/telemetry_messages.hpp"
#include "telemetry/telemetry_state.hpp"
#include "telemetry_test_support.hpp"

namespace {

using tq_test::file_text;
using tq_test::folder_names;
using tq_test::put_file;
using tq_test::ScopedEnv;
using tq_test::TestServer;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t day = 86400;
// This is the heartbeat interval: a heartbeat is sent once now minus the stored time reaches it.
// With 1000 stored, a clock at 605800 sends and one at 605799 does not.
constexpr std::int64_t week = 604800;

const std::string heartbeat_prefix = "POST /v1/heartbeat|" + tq_test::client_header_names + "|application/json|";
const std::string install_prefix = "POST /v1/install|" + tq_test::client_header_names + "|application/json|";

std::string heartbeat_line(const std::string& id) {
  return heartbeat_prefix + R"({"install_id":")" + id + R"(","version":"0.4.1"})";
}

std::string install_line(const std::string& id) {
  return install_prefix + R"({"install_id":")" + id + R"(","version":"0.4.1","os":")" +
         tq::pro::build_os_text() + R"(","locale":"de_DE.UTF-8","channel":"beta"})";
}

// Accepts only the lowercase version-4 form: 36 characters, hyphens at 8, 13, 18 and 23, '4' at
// 14, and one of 8, 9, a or b at 19.
bool looks_like_uuid_v4(const std::string& id) {
  return id.size() == 36 && id[8] == '-' && id[13] == '-' && id[14] == '4' && id[18] == '-' && id[23] == '-' &&
         std::string("89ab").find(id[19]) != std::string::npos &&
         id.find_first_not_of("0123456789abcdef-") == std::string::npos;
}

class TelemetryStart : public tq_test::TelemetryFolderTest {
 protected:
  // Waits again even after start(). A failed assertion that skipped the earlier wait still cannot
  // let threads outlive the folder, the server and the environment the fixture tears down.
  void TearDown() override { tq_test::wait_for_threads_to_end(); }

  // Loopback server, its certificate trusted, and a clock standing at `seconds`.
  tq::pro::TelemetryOptions options(const std::string& base_url, std::int64_t seconds) {
    // Every clock call is counted in clock_reads_, which lets the opt-out tests prove the clock
    // was never consulted.
    return {{base_url, tq_test::test_certificate().cert}, [this, seconds] {
              ++clock_reads_;
              return std::chrono::nanoseconds(std::chrono::seconds(seconds));
            }};
  }

  // One start, then the wait until its threads are done.
  void start(const tq::pro::TelemetryOptions& options) {
    tq::pro::start_telemetry_with("0.4.1", options);
    tq_test::wait_for_threads_to_end();
  }

  void given_known_install(const std::string& id) {
    fs::create_directories(dir());
    put_file(dir() / "install_id", id);
    put_file(dir() / "install_pinged", "1");
  }

  ScopedEnv lang_{"LANG", "de_DE.UTF-8"};
  ScopedEnv lc_all_{"LC_ALL", nullptr};
  int clock_reads_ = 0;  // the clock is read on the calling thread only
};

TEST_F(TelemetryStart, FirstStartSendsBothMessages) {
  TestServer server(204, 0);
  // Called directly rather than through start(), so the files can be checked before the threads
  // are waited for.
  tq::pro::start_telemetry_with("0.4.1", options(server.base_url(), 1'700'000'000));
  // The main thread's file work is done when the call returns.
  const std::string id = file_text(dir() / "install_id").value_or("");
  EXPECT_TRUE(looks_like_uuid_v4(id)) << id;
  EXPECT_EQ(file_text(dir() / "install_pinged"), "1");
  tq_test::wait_for_threads_to_end();

  EXPECT_EQ(server.requests(), (std::vector<std::string>{heartbeat_line(id), install_line(id)}));
  EXPECT_EQ(file_text(dir() / "last_heartbeat"), "1700000000");
  EXPECT_EQ(folder_names(dir()), (std::vector<std::string>{"install_id", "install_pinged", "last_heartbeat"}));
}

TEST_F(TelemetryStart, HeartbeatGate) {
  struct Case {
    const char* name;
    std::optional<std::string> last;
    std::int64_t now;
    bool sent;
  };
  // A missing or unreadable file reads as 0, so the gate opens only once the clock reaches a week.
  // A stored time in the future keeps the gate closed until seven days past it, and an INT64_MIN
  // store still sends even though now minus it does not fit in 64 bits.
  const Case cases[] = {
      {"exactly seven days", "1000", 1000 + week, true},
      {"one second less", "1000", 1000 + week - 1, false},
      {"next start one day later", "1700000000", 1700000000 + day, false},
      {"last time in the future", "1700000100", 1700000000, false},
      {"future time passed by seven days", "1700000100", 1700000100 + week, true},
      {"never accepted, clock early", std::nullopt, week - 1, false},
      {"never accepted", std::nullopt, week, true},
      {"unreadable time counts as 0", "soon", week, true},
      {"difference beyond 64 bits", "-9223372036854775808", 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    given_known_install("id-1");
    fs::remove(dir() / "last_heartbeat");
    if (c.last) put_file(dir() / "last_heartbeat", *c.last);
    TestServer server(204, 0);
    start(options(server.base_url(), c.now));
    EXPECT_EQ(server.requests(), c.sent ? std::vector<std::string>{heartbeat_line("id-1")} : std::vector<std::string>{});
    EXPECT_EQ(file_text(dir() / "last_heartbeat"), c.sent ? std::to_string(c.now) : c.last);
  }
}

TEST_F(TelemetryStart, FailedHeartbeatIsSentAgainButThePingIsNot) {
  {
    TestServer server(500, 0);
    start(options(server.base_url(), 1'700'000'000));
    const std::string id = file_text(dir() / "install_id").value_or("");
    EXPECT_EQ(server.requests(), (std::vector<std::string>{heartbeat_line(id), install_line(id)}));
    EXPECT_EQ(file_text(dir() / "install_pinged"), "1");  // written whatever the ping's answer
    EXPECT_FALSE(fs::exists(dir() / "last_heartbeat"));
  }
  const std::string id = file_text(dir() / "install_id").value_or("");
  TestServer server(204, 0);
  // The clock is only a day on, but no heartbeat was recorded, so the stored time reads 0 and the
  // gate is open. install_pinged keeps the ping from going out again.
  start(options(server.base_url(), 1'700'000'000 + day));
  EXPECT_EQ(file_text(dir() / "install_id"), id);
  EXPECT_EQ(server.requests(), std::vector<std::string>{heartbeat_line(id)});
  EXPECT_EQ(file_text(dir() / "last_heartbeat"), std::to_string(1'700'000'000 + day));
}

TEST_F(TelemetryStart, InstallIdentity) {
  struct Case {
    const char* name;
    std::optional<std::string> content;
    std::optional<std::string> kept;  // the identity sent when the file is not replaced
  };
  // Content is trimmed of surrounding white space, Unicode spaces included, and any remaining text
  // is used as is. Empty, blank or non-UTF-8 content is replaced by a fresh UUID written to the
  // file.
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"blank", " \t\r\n\xC2\xA0", std::nullopt},
      {"not UTF-8", "\xFF\xFE", std::nullopt},
      {"padded", "\r\n  id-padded \xE3\x80\x80\n", "id-padded"},
      {"any text is taken", "not a uuid", "not a uuid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir());
    fs::create_directories(dir());
    put_file(dir() / "install_pinged", "1");
    if (c.content) put_file(dir() / "install_id", *c.content);
    TestServer server(204, 0);
    // With the clock at a week and no last_heartbeat, the heartbeat always goes out, which exposes
    // the identity that was used.
    start(options(server.base_url(), week));
    const std::string on_disk = file_text(dir() / "install_id").value_or("<missing>");
    if (c.kept) {
      EXPECT_EQ(on_disk, *c.content);  // not rewritten
      EXPECT_EQ(server.requests(), std::vector<std::string>{heartbeat_line(*c.kept)});
    } else {
      EXPECT_TRUE(looks_like_uuid_v4(on_disk)) << on_disk;
      EXPECT_EQ(server.requests(), std::vector<std::string>{heartbeat_line(on_disk)});
    }
  }
}

TEST_F(TelemetryStart, UnwritableBlankIdentitySendsNothing) {
  fs::create_directories(dir() / "install_id" / "inside");  // a folder: unreadable, and rename cannot replace it
  TestServer server(204, 0);
  tq::pro::start_telemetry_with("0.4.1", options(server.base_url(), week));
  // Checked right after the call: with no identity to send, no thread was started at all.
  EXPECT_EQ(tq_test::other_thread_count(), 0u);
  tq_test::wait_for_threads_to_end();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"install_id"});
  EXPECT_EQ(folder_names(dir() / "install_id"), std::vector<std::string>{"inside"});
}

TEST_F(TelemetryStart, VariableSetTouchesNothing) {
  ScopedEnv opt_out("STROVAN_DISABLE_TELEMETRY", "");
  TestServer server(204, 0);
  tq::pro::start_telemetry_with("0.4.1", options(server.base_url(), week));
  EXPECT_EQ(tq_test::other_thread_count(), 0u);
  EXPECT_FALSE(fs::exists(dir()));
  // The opt-out variable is checked before anything else: no folder is created and the clock is
  // never read.
  EXPECT_EQ(clock_reads_, 0);
  tq_test::wait_for_threads_to_end();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TelemetryStart, MarkerOnlyCreatesTheFolder) {
  fs::create_directories(dir() / "telemetry_disabled");
  TestServer server(204, 0);
  tq::pro::start_telemetry_with("0.4.1", options(server.base_url(), week));
  EXPECT_EQ(tq_test::other_thread_count(), 0u);
  EXPECT_EQ(clock_reads_, 0);
  tq_test::wait_for_threads_to_end();
  EXPECT_TRUE(server.requests().empty());
  // The marker stops everything after the folder lookup: no identity is written and the clock is
  // not read.
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"telemetry_disabled"});
}

TEST_F(TelemetryStart, ConsoleEntryWithoutAddressSendsNothing) {
  // start_telemetry uses the built-in address. With none configured, the threads start but give up
  // without contacting anything.
  if (!tq::pro::telemetry_base_url().empty()) {
    GTEST_SKIP() << "built with a telemetry address; this test must not reach a real service";
  }
  tq::pro::start_telemetry("0.4.1");
  tq_test::wait_for_threads_to_end();
  // The threads ran and gave up at once: the ping is marked as tried, no heartbeat is recorded.
  EXPECT_EQ(folder_names(dir()), (std::vector<std::string>{"install_id", "install_pinged"}));
}

}  // namespace
