#include "tq/platform/whole_file_ops.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "tq/platform/file_descriptor.hpp"
#include "tq/platform/whole_file.hpp"

namespace tq::platform::whole_file_ops {
namespace fs = std::filesystem;

namespace {

// The kernel's own limit on links followed in one lookup (MAXSYMLINKS).
constexpr int link_limit = 40;

int fd_of(const File& file) { return static_cast<int>(file.native()); }

// open(2), repeated when a signal interrupts it; new files get 0666 less the umask.
int open_file(const fs::path& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

File::~File() {
  if (native_ != none) ::close(static_cast<int>(native_));
}

std::expected<void, IoError> File::close() {
  if (native_ == none) return {};
  const int fd = static_cast<int>(std::exchange(native_, none));
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  if (::close(fd) != 0 && errno != EINTR) return std::unexpected(IoError::last());
  return {};
}

std::expected<File, IoError> open_for_reading(const fs::path& path) {
  const int raw = open_file(path, O_RDONLY);
  if (raw < 0) return std::unexpected(IoError::last());
  return File(raw);
}

std::size_t length_hint(const File& file) {
  struct stat st {};
  if (::fstat(fd_of(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return static_cast<std::size_t>(st.st_size);
  return 0;
}

std::expected<std::size_t, IoError> read_some(File& file, char* into, std::size_t room) {
  for (;;) {
    const ssize_t n = ::read(fd_of(file), into, room);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::unexpected(IoError::last());
  }
}

std::expected<fs::path, IoError> resolve_links(const fs::path& path) {
  fs::path current = path;
  for (int followed = 0;; ++followed) {
    struct stat st {};
    // Anything but a link (a missing file among them) is where the write goes; a failure to look
    // is left to the write, which meets it again and reports it.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (followed == link_limit) return std::unexpected(IoError::from_code(ELOOP));
    std::error_code ec;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return std::unexpected(IoError::from_code(ec.value()));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
}

std::expected<void, IoError> check_writable(const fs::path& target) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return {};
  return std::unexpected(IoError::last());
}

// The hold is an exclusive flock on the file: the kernel drops it when the writer's descriptor goes,
// however the writer ends, and it means the same in every PID namespace.
std::expected<File, IoError> create_held(const fs::path& path, const fs::path& like) {
  const int raw = open_file(path, O_WRONLY | O_CREAT | O_EXCL);
  if (raw < 0) return std::unexpected(IoError::last());
  File file(raw);
  if (::flock(raw, LOCK_EX | LOCK_NB) != 0) {
    // A cleaning save took the new file before we held it, and is removing it: another name.
    if (errno == EWOULDBLOCK) return std::unexpected(IoError::from_code(EEXIST));
    // A file system without locks: the save goes on, and its cleaners keep what they cannot judge.
  }
  // Or took it and removed it already.
  struct stat opened {}, named {};
  if (::fstat(raw, &opened) == 0 &&
      (::lstat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)) {
    return std::unexpected(IoError::from_code(EEXIST));
  }
  // A replaced file keeps its permissions.
  struct stat st {};
  if (::stat(like.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(raw, st.st_mode & 07777);
  return file;
}

void remove_if_abandoned(const fs::path& path, std::chrono::system_clock::time_point cutoff) noexcept {
  const int raw = open_file(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (raw < 0) return;
  const FileDescriptor owner(raw);
  struct stat opened {}, named {};
  if (::fstat(raw, &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  // Written lately: a live save, whatever its lock says.
  const auto written = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(opened.st_mtim.tv_sec) + std::chrono::nanoseconds(opened.st_mtim.tv_nsec)));
  if (written >= cutoff) return;
  // Held by a writer, or a file system that cannot tell: kept.
  if (::flock(raw, LOCK_EX | LOCK_NB) != 0) return;
  // Still the file we looked at, not one its writer has meanwhile put in the target's place.
  if (::lstat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) return;
  (void)::unlink(path.c_str());
}

fs::path long_path_form(const fs::path& path) { return path; }

std::expected<File, IoError> open_truncated(const fs::path& path) {
  const int raw = open_file(path, O_WRONLY | O_CREAT);
  if (raw < 0) return std::unexpected(IoError::last());
  File file(raw);
  // The writers' turns: readers take no lock, so they never wait. Where the file system has no
  // locks, the write goes on without.
  while (::flock(raw, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat st {};
  if (::fstat(raw, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(raw, 0) != 0) return std::unexpected(IoError::last());
  return file;
}

void release_in_place(File& file) noexcept { (void)::flock(fd_of(file), LOCK_UN); }

std::expected<void, IoError> write_all(File& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_of(file), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(IoError::last());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, IoError> flush(File& file) {
  if (::fsync(fd_of(file)) != 0) return std::unexpected(IoError::last());
  return {};
}

std::expected<void, IoError> replace_held(File&, const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(IoError::last());
  return {};
}

PlacingTurn::~PlacingTurn() = default;

// Linux replaces a file whoever holds it open: no turn is needed.
PlacingTurn take_placing_turn(const fs::path&) noexcept { return PlacingTurn(); }

void remove_quietly(const fs::path& path) noexcept { (void)::unlink(path.c_str()); }

bool name_taken(const IoError& error) { return error.code() == EEXIST; }

bool folder_refuses_new_file(const IoError& error) {
  const auto code = error.code();
  return code == EACCES || code == EPERM || code == EROFS;
}

bool name_too_long(const IoError& error) { return error.code() == ENAMETOOLONG; }

// Linux replaces a file whoever holds it open.
bool replace_refused_while_held(const IoError&) { return false; }

}  // namespace tq::platform::whole_file_ops

namespace tq::platform {

// With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the process.
void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tq::platform
