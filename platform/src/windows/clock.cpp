/*
 * Gives the current Unix time in nanoseconds, read from the system's precise FILETIME clock.
 */
#include "tq/platform/clock.hpp"

#include <windows.h>

#include <cstdint>

namespace tq::platform {
namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t unix_epoch_ticks = 116444736000000000;

}  // namespace

std::chrono::nanoseconds unix_time_now() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                               now.dwLowDateTime);
  // A tick count equal to the 1970 constant gives zero; each later tick adds 100 nanoseconds.
  return std::chrono::nanoseconds((ticks - unix_epoch_ticks) * 100);
}

}  // namespace tq::platform
