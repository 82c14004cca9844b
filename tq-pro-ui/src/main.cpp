#include <cstdio>
#include <cstdlib>

#include "run_console.hpp"
#include "tq/platform/whole_file.hpp"

int main() {
  tq::platform::ignore_file_size_signal();
  const int code = tq::pro::run_console();
  // Telemetry threads are not waited for and may still be inside the HTTP client: end the process
  // without the exit handlers and global destructors (the TLS library's among them) they still use.
  std::fflush(nullptr);
  std::_Exit(code);
}
