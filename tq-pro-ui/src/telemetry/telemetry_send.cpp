/*
 * Sends the install ping and the heartbeat, each on its own detached thread. maybe_send_heartbeat
 * compares the stored last-heartbeat time with the clock and only then spawns a thread. That
 * thread posts the body and stores the new time only on a 2xx status, so a failed send is tried
 * again at the next call. If a thread cannot be started, the process ends at once.
 */
#include "telemetry/telemetry_send.hpp"

#include <cstdio>
#include <cstdlib>

#include "telemetry/telemetry_messages.hpp"
#include "telemetry/telemetry_state.hpp"
#include "tq/platform/thread.hpp"

namespace tq::pro {

void spawn_detached(const std::string& name, std::function<void()> body) {
  if (auto started = platform::start_detached(name, std::move(body)); !started) {
    const std::string text = "failed to spawn thread: " + started.error().to_string() + "\n";
    std::fputs(text.c_str(), stderr);
    // Another telemetry thread may be inside the HTTP client: leave without running global destructors.
    std::_Exit(101);
  }
}

void send_install_ping(const TelemetryEndpoint& endpoint, const std::string& install_id,
                       const std::string& version) {
  const std::string body = install_ping_to_json(make_install_ping(install_id, version));
  (void)post_json(endpoint, "/v1/install", body);
}

void send_heartbeat(const TelemetryEndpoint& endpoint, const std::string& install_id,
                    const std::string& version, std::int64_t now) {
  const std::string body = heartbeat_to_json(Heartbeat{install_id, version});
  const std::optional<long> status = post_json(endpoint, "/v1/heartbeat", body);
  // With no answer or a non-2xx status, the old time stays, so the next check sends again. A
  // failure to write the new time is ignored.
  if (status && *status >= 200 && *status <= 299) (void)write_last_heartbeat(now);
}

void spawn_install_ping(std::string install_id, std::string version, const TelemetryEndpoint& endpoint) {
  // The endpoint and strings are captured by value because the thread outlives this call's
  // arguments.
  spawn_detached("telemetry-ping", [endpoint, install_id = std::move(install_id), version = std::move(version)] {
    send_install_ping(endpoint, install_id, version);
  });
}

std::int64_t whole_unix_seconds(std::chrono::nanoseconds since_epoch) {
  // Before 1970 the result clamps to 0, where truncation alone would give a negative count such as
  // -1 for -1.5 s.
  if (since_epoch.count() < 0) return 0;
  return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

void maybe_send_heartbeat(std::string install_id, std::string version, const TelemetryOptions& options) {
  const std::int64_t last = read_last_heartbeat();
  const std::int64_t now = whole_unix_seconds(options.clock());
  // `now` is never negative, so the difference overflows only for a hugely negative `last`,
  // when the true distance exceeds seven days by far.
  std::int64_t elapsed = 0;
  const bool overflowed = __builtin_sub_overflow(now, last, &elapsed);
  // Example: with last at 1000, a now of 605800 gives elapsed 604800, which is not below the
  // interval, so a beat is sent, while a now of 605799 returns early. An unreadable file reads as
  // 0, so the first check sends once the clock is seven days past 1970. A stored time in the
  // future gives a negative difference and suppresses the beat.
  if (!overflowed && elapsed < heartbeat_interval_seconds) return;
  spawn_detached("telemetry-beat", [endpoint = options.endpoint, install_id = std::move(install_id),
                  version = std::move(version), now] { send_heartbeat(endpoint, install_id, version, now); });
}

}  // namespace tq::pro
