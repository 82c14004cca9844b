// Writes every finite 32-bit float as the writers do and reads it back through the reader
// (Codec<float> over the text: nearest 64-bit float, then nearest 32-bit one). Reports each value
// that does not come back bit for bit, and counts the values whose text is not the float's own
// shortest digits. Uses every core (about 17 CPU-minutes in all, 2 to 3 minutes on 8 cores).
//   f32_round_trip_sweep [threads]
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tq/api/json/codec.hpp"
#include "tq/api/json/float_format.hpp"
#include "tq/api/json/text_reader.hpp"

namespace {

using namespace tq::api::json;

struct Tally {
  std::uint64_t finite = 0;
  std::uint64_t unstable = 0;
  std::uint64_t not_own_shortest = 0;
};

std::mutex report_lock;

void sweep(std::uint64_t first, std::uint64_t last, Tally& tally) {
  std::string text;
  char own[64];
  for (std::uint64_t bits = first; bits < last; ++bits) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    ++tally.finite;
    text.clear();
    append_f32(text, value);
    TextReader reader(text);
    float back = 0;
    if (!Codec<float>::read(reader, back) || std::bit_cast<std::uint32_t>(back) != bits) {
      ++tally.unstable;
      const std::lock_guard lock(report_lock);
      std::printf("unstable: 0x%08llx written %s reads back 0x%08x\n", static_cast<unsigned long long>(bits),
                  text.c_str(), std::bit_cast<std::uint32_t>(back));
    }
    // The float's own shortest digits, as to_chars gives them, against the written digits.
    const char* end = std::to_chars(own, own + sizeof own, std::fabs(value), std::chars_format::scientific).ptr;
    std::string own_digits, written_digits;
    for (const char* p = own; p != end && *p != 'e'; ++p) {
      if (*p != '.') own_digits += *p;
    }
    for (char c : text) {
      if (c == 'e') break;
      if (c >= '0' && c <= '9') written_digits += c;
    }
    const auto trim = [](std::string& digits) {
      digits.erase(0, digits.find_first_not_of('0'));
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
    };
    trim(own_digits);
    trim(written_digits);
    if (own_digits != written_digits) {
      ++tally.not_own_shortest;
      const std::lock_guard lock(report_lock);
      std::printf("text differs from the float's own shortest digits: 0x%08llx written %s\n",
                  static_cast<unsigned long long>(bits), text.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  constexpr std::uint64_t total = std::uint64_t{1} << 32;
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back(sweep, total * i / threads, total * (i + 1) / threads, std::ref(tallies[i]));
  }
  Tally sum;
  for (unsigned i = 0; i < threads; ++i) {
    workers[i].join();
    sum.finite += tallies[i].finite;
    sum.unstable += tallies[i].unstable;
    sum.not_own_shortest += tallies[i].not_own_shortest;
  }
  std::printf("%llu finite values, %llu unstable, %llu written with other than their own shortest digits\n",
              static_cast<unsigned long long>(sum.finite), static_cast<unsigned long long>(sum.unstable),
              static_cast<unsigned long long>(sum.not_own_shortest));
  return sum.unstable == 0 ? 0 : 1;
}
