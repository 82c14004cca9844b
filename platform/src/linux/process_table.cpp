#include "tq/platform/process_table.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>

#include "tq/platform/file_descriptor.hpp"

namespace tq::platform {
namespace {

// The kernel keeps 15 bytes of a command name (plus its terminator).
constexpr std::size_t command_name_limit = 15;
// Task flag of kernel threads (include/linux/sched.h).
constexpr std::uint64_t pf_kthread = 0x00200000;

bool is_process_dir(const char* name) {
  if (*name == '\0') return false;
  for (const char* p = name; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// readlink of PID/exe; none when it cannot be read, is empty or does not fit the buffer.
std::optional<std::string> read_image_path(int proc_fd, const std::string& pid) {
  static thread_local std::array<char, 32768> buffer;
  const std::string link = pid + "/exe";
  const ssize_t n = readlinkat(proc_fd, link.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  std::string_view path(buffer.data(), static_cast<std::size_t>(n));
  // The kernel marks an image whose file has since been removed or replaced (an upgraded
  // package); the mark is no part of the file's name.
  constexpr std::string_view deleted_mark = " (deleted)";
  if (path.size() > deleted_mark.size() && path.ends_with(deleted_mark)) path.remove_suffix(deleted_mark.size());
  return std::string(path);
}

struct StatLine {
  std::string command_name;
  bool kernel_thread = false;
};

// PID/stat: "pid (comm) state ppid pgrp session tty_nr tpgid flags ..."; comm may itself hold
// blanks and parentheses, so it ends at the last ')'.
std::optional<StatLine> read_stat(int proc_fd, const std::string& pid) {
  const std::string file = pid + "/stat";
  const FileDescriptor fd(openat(proc_fd, file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::array<char, 1024> buffer;
  ssize_t n;
  do {
    n = read(fd.get(), buffer.data(), buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return std::nullopt;
  const std::string_view text(buffer.data(), static_cast<std::size_t>(n));
  const auto open = text.find('(');
  const auto close_paren = text.rfind(')');
  if (open == std::string_view::npos || close_paren == std::string_view::npos || close_paren < open) {
    return std::nullopt;
  }
  StatLine line;
  line.command_name = std::string(text.substr(open + 1, close_paren - open - 1));
  if (line.command_name.size() > command_name_limit) line.command_name.resize(command_name_limit);
  // flags is the seventh field after the command name.
  std::string_view rest = text.substr(close_paren + 1);
  for (int field = 0; field < 7; ++field) {
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return line;
    rest = rest.substr(start);
    if (field == 6) break;
    const auto end = rest.find(' ');
    if (end == std::string_view::npos) return line;
    rest = rest.substr(end);
  }
  std::uint64_t flags = 0;
  std::from_chars(rest.data(), rest.data() + rest.size(), flags);
  line.kernel_thread = (flags & pf_kthread) != 0;
  return line;
}

// The file name of PID/cmdline's first argument; empty when it cannot be read.
std::string first_argument_file_name(int proc_fd, const std::string& pid) {
  const std::string file = pid + "/cmdline";
  const FileDescriptor fd(openat(proc_fd, file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return {};
  std::string argument;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
    const auto nul = chunk.find('\0');
    argument.append(chunk.substr(0, nul));
    if (nul != std::string_view::npos) break;
  }
  const auto slash = argument.rfind('/');
  return slash == std::string::npos ? argument : argument.substr(slash + 1);
}

}  // namespace

std::expected<std::vector<ProcessTableEntry>, int> read_process_table(const char* proc_root) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(proc_root), closedir);
  if (!dir) return std::unexpected(errno);
  std::vector<ProcessTableEntry> entries;
  const int proc_fd = dirfd(dir.get());
  while (const dirent* item = readdir(dir.get())) {
    if (!is_process_dir(item->d_name)) continue;
    const std::string pid = item->d_name;
    ProcessTableEntry entry;
    entry.image_path = read_image_path(proc_fd, pid);
    if (entry.image_path) {
      const auto slash = entry.image_path->rfind('/');
      entry.exe_file = slash == std::string::npos ? *entry.image_path : entry.image_path->substr(slash + 1);
    } else {
      // No readable image (another user's process): the kernel's copy of the command name stands
      // in, cut to 15 bytes; the file name of the first argument completes it where it begins with
      // those bytes. Kernel threads have no image at all and keep an empty name. The task flag
      // tells them apart exactly, where an empty command line would also catch zombies and
      // processes that rewrote their arguments.
      const auto stat = read_stat(proc_fd, pid);
      if (!stat) continue;  // the process has ended meanwhile
      if (!stat->kernel_thread) {
        entry.exe_file = stat->command_name;
        if (entry.exe_file.size() == command_name_limit) {
          std::string full = first_argument_file_name(proc_fd, pid);
          if (full.size() > command_name_limit && full.starts_with(entry.exe_file)) {
            entry.exe_file = std::move(full);
          }
        }
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tq::platform
