#pragma once
// The system's process table at one moment: one entry per process, raw bytes as the system
// gives them (names and paths need not be valid UTF-8).
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tq::platform {

struct ProcessTableEntry {
  // The executable's file name; empty for a process with no executable image (a kernel thread).
  std::string exe_file;
  // The full image path; none when it cannot be read (another user's process, an exited one).
  std::optional<std::string> image_path;
};

#if defined(_WIN32)
// Walks a snapshot of the table. Names and paths are the system's UTF-16 converted to UTF-8, an
// unpaired surrogate becoming U+FFFD. The only failure is that no snapshot can be taken, reported
// as its system error code.
[[nodiscard]] std::expected<std::vector<ProcessTableEntry>, int> read_process_table();
#else
// Walks the table under proc_root. Processes that vanish meanwhile are simply left out; the
// only failure is that the table itself cannot be opened, reported as its errno.
[[nodiscard]] std::expected<std::vector<ProcessTableEntry>, int> read_process_table(
    const char* proc_root = "/proc");
#endif

}  // namespace tq::platform
