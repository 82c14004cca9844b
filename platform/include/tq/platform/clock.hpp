#pragma once
// The precise system clock.
#include <chrono>

namespace tq::platform {

// Time since 1970-01-01 00:00:00 UTC; negative when the clock stands before it.
[[nodiscard]] std::chrono::nanoseconds unix_time_now();

}  // namespace tq::platform
