/*
 * Reads the wall clock as nanoseconds since the Unix epoch, whole seconds and nanoseconds summed.
 */
#include "tq/platform/clock.hpp"

#include <time.h>

namespace tq::platform {

std::chrono::nanoseconds unix_time_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace tq::platform
