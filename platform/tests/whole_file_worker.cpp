// A saver for the whole-file write's tests of several processes at once:
//   whole_file_worker [--ordinary-user] PATH COUNT BYTE LENGTH
// saves PATH COUNT times, each time as LENGTH copies of BYTE, and prints how many saves were
// replaces, in-place writes and failures ("R I F"), with each distinct failure's text on standard
// error. With --ordinary-user a saver started as root first becomes "nobody", where permission
// bits apply.
#if !defined(_WIN32)
#include <grp.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "tq/platform/whole_file.hpp"

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--ordinary-user") {
#if !defined(_WIN32)
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
      std::fputs("cannot become an ordinary user\n", stderr);
      return 3;
    }
#endif
    ++first;
  }
  if (argc - first != 4) {
    std::fputs("usage: whole_file_worker [--ordinary-user] PATH COUNT BYTE LENGTH\n", stderr);
    return 2;
  }
  const std::filesystem::path path = argv[first];
  const long count = std::strtol(argv[first + 1], nullptr, 10);
  const std::string bytes(static_cast<std::size_t>(std::strtol(argv[first + 3], nullptr, 10)), argv[first + 2][0]);

  long replaced = 0, in_place = 0, failed = 0;
  std::set<std::string> failures;
  for (long i = 0; i < count; ++i) {
    const auto written = tq::platform::write_whole_file_reporting(path, bytes);
    if (!written) {
      ++failed;
      failures.insert(written.error().to_string());
    } else if (*written == tq::platform::WriteMethod::replace) {
      ++replaced;
    } else {
      ++in_place;
    }
  }
  std::printf("%ld %ld %ld\n", replaced, in_place, failed);
  for (const auto& text : failures) std::fprintf(stderr, "%s\n", text.c_str());
  return 0;
}
