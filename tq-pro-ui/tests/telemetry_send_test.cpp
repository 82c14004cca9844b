#include "telemetry/telemetry_send.hpp"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <chrono>
#include <fstream>

#include "telemetry/telemetry_messages.hpp"
#include "telemetry_test_support.hpp"

namespace {

using tq_test::file_text;
using tq_test::TestServer;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t now = 1'700'000'000;

using TelemetrySend = tq_test::TelemetryFolderTest;

tq::pro::TelemetryEndpoint trusting_test_certificate(const std::string& base_url) {
  return {base_url, tq_test::test_certificate().cert};
}

std::string heartbeat_line(const std::string& body) {
  return "POST /v1/heartbeat|" + tq_test::client_header_names + "|application/json|" + body;
}

TEST_F(TelemetrySend, OnlyTwoHundredsRecordTheHeartbeat) {
  struct Case {
    int status;
    bool recorded;
  };
  const Case cases[] = {{204, true}, {200, true}, {299, true}, {300, false},
                        {404, false}, {500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    fs::remove(dir() / "last_heartbeat");
    TestServer server(c.status, 0);
    tq::pro::send_heartbeat(trusting_test_certificate(server.base_url()), "id-1", "0.4.1", now);
    EXPECT_EQ(server.requests(),
              std::vector<std::string>{heartbeat_line(R"({"install_id":"id-1","version":"0.4.1"})")});
    EXPECT_EQ(file_text(dir() / "last_heartbeat"),
              c.recorded ? std::optional<std::string>("1700000000") : std::nullopt);
  }
}

TEST_F(TelemetrySend, AcceptedHeartbeatOverwritesTheOldTime) {
  fs::create_directories(dir());
  tq_test::put_file(dir() / "last_heartbeat", "12");
  TestServer server(204, 0);
  tq::pro::send_heartbeat(trusting_test_certificate(server.base_url()), "id-1", "0.4.1", now);
  EXPECT_EQ(file_text(dir() / "last_heartbeat"), "1700000000");
}

// The server holds its answer far past the 3 seconds, so that no load on this machine brings it in
// time. The request and its connection end at the bound: the upper limit leaves a loaded machine
// room, and is still far below what the server would make a client wait that only bounds each
// step.
TEST_F(TelemetrySend, NoAnswerWithinThreeSecondsChangesNothing) {
  constexpr auto upper = 5000ms;
  const struct {
    const char* name;
    int delay_ms;
    int handshake_delay_ms;
    int drip_ms;
    std::size_t requests;
  } cases[] = {
      {"answer held", 20000, 0, 0, 1},
      // 55 bytes 0.7 s apart: each read of the head brings something within any per-read timeout
      {"answer trickled a byte at a time", 0, 0, 700, 1},
      {"handshake never answered", 0, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(dir());
    tq_test::put_file(dir() / "last_heartbeat", "12");
    TestServer server(204, c.delay_ms, 0, c.handshake_delay_ms, c.drip_ms);
    const auto started = std::chrono::steady_clock::now();
    tq::pro::send_heartbeat(trusting_test_certificate(server.base_url()), "id-1", "0.4.1", now);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 2900ms);
    EXPECT_LT(waited, upper);
    EXPECT_EQ(server.requests().size(), c.requests);
    EXPECT_EQ(file_text(dir() / "last_heartbeat"), "12");
    const std::vector<long> lifetimes = server.connection_lifetimes_ms();
    EXPECT_FALSE(lifetimes.empty());
    for (const long ms : lifetimes) EXPECT_LT(ms, upper.count()) << "a connection outlived the request";
  }
}

// The 3 seconds bound the request as a whole: a slow handshake and a slow answer, each within
// the limit, are over it together. The handshake is held only briefly, so that even a slow machine
// gets its request to the server in time; the answer is held from there until the two together
// are past the bound whatever the machine's speed.
TEST_F(TelemetrySend, ThreeSecondsBoundHandshakeAndAnswerTogether) {
  const struct {
    int handshake_ms;
    int answer_ms;
  } cases[] = {{1000, 2500}, {500, 2800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handshake_ms);
    TestServer server(204, c.answer_ms, 0, c.handshake_ms);
    tq::pro::send_heartbeat(trusting_test_certificate(server.base_url()), "id-1", "0.4.1", now);
    EXPECT_EQ(server.requests().size(), 1u);  // the request itself got through
    EXPECT_FALSE(fs::exists(dir() / "last_heartbeat"));
  }
}

TEST_F(TelemetrySend, AcceptanceCountsOnceTheHeadArrives) {
  TestServer server(200, 0, 20000);  // the body would come long after the timeout
  const auto started = std::chrono::steady_clock::now();
  tq::pro::send_heartbeat(trusting_test_certificate(server.base_url()), "id-1", "0.4.1", now);
  // A client that waited for the body would come back at the bound, not before: the head alone
  // is in time however slow the machine, as long as it comes at all.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3000ms);
  EXPECT_EQ(file_text(dir() / "last_heartbeat"), "1700000000");
}

TEST_F(TelemetrySend, UnreachableOrUntrustedServiceChangesNothing) {
  TestServer server(204, 0);
  struct Case {
    const char* name;
    tq::pro::TelemetryEndpoint endpoint;
  };
  const Case cases[] = {
      {"connection refused", trusting_test_certificate(tq_test::refused_base_url())},
      // The console's own path: the system's roots, which do not know the test certificate.
      {"certificate not trusted", {server.base_url(), std::nullopt}},
      {"no address configured", {"", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tq::pro::send_heartbeat(c.endpoint, "id-1", "0.4.1", now);
    EXPECT_FALSE(fs::exists(dir() / "last_heartbeat"));
  }
  EXPECT_TRUE(server.requests().empty());  // the handshake failed before any request
}

TEST_F(TelemetrySend, InstallPingBodyAndIgnoredAnswer) {
  tq_test::ScopedEnv lang("LANG", "ru_RU.UTF-8");
  TestServer server(500, 0);
  tq::pro::send_install_ping(trusting_test_certificate(server.base_url()), "id-1", "0.4.1");
  EXPECT_EQ(server.requests(),
            std::vector<std::string>{"POST /v1/install|" + tq_test::client_header_names + "|application/json|" +
                                     R"({"install_id":"id-1","version":"0.4.1","os":")" +
                                     tq::pro::build_os_text() +
                                     R"(","locale":"ru_RU.UTF-8","channel":"beta"})"});
  EXPECT_FALSE(fs::exists(dir()));  // the ping records nothing
}

TEST(WholeUnixSeconds, TruncatesAndClampsAtTheEpoch) {
  struct Case {
    std::chrono::nanoseconds since_epoch;
    std::int64_t want;
  };
  const Case cases[] = {
      {1'999'999'999ns, 1}, {0ns, 0}, {-1ns, 0}, {-5s, 0}, {1'700'000'000s, 1'700'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since_epoch.count());
    EXPECT_EQ(tq::pro::whole_unix_seconds(c.since_epoch), c.want);
  }
}

// Linux only: a Windows test process has no limit that fails a thread's creation and nothing else.
#if !defined(_WIN32)
// Leaves the process too little address space for another thread stack.
void cap_address_space() {
  std::ifstream status("/proc/self/status");
  std::string line;
  long kib = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) kib = std::stol(line.substr(7));
  }
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(kib + 1024) * 1024;
  setrlimit(RLIMIT_AS, &limit);
}

TEST(SpawnDetachedDeathTest, ThreadThatCannotStartEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        cap_address_space();
        tq::pro::spawn_detached("telemetry-ping", [] {});
      },
      ::testing::ExitedWithCode(101), "^failed to spawn thread: Resource temporarily unavailable \\(os error 11\\)\n$");
}

#endif

}  // namespace
