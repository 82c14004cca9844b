#include "tq/api/file_rules.hpp"

#include "tq/api/json/utf8.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>

#include "tq/platform/file_descriptor.hpp"

namespace tq::api {
namespace fs = std::filesystem;
using platform::FileDescriptor;
using platform::IoError;

namespace {

std::expected<void, IoError> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(IoError::last());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// A replaced file keeps the permissions it had; a new one gets the usual 0666 less the umask.
std::optional<mode_t> existing_mode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_mode & 07777;
}

// A symbolic link is written through, as an in-place overwrite would, rather than replaced by a file.
fs::path resolve_link(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  return ec ? path : resolved;
}

std::atomic<unsigned> temp_sequence{0};

}  // namespace

bool is_present(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::expected<std::string, IoError> read_whole_file(const fs::path& path) {
  int raw;
  do {
    raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return std::unexpected(IoError::last());
  FileDescriptor fd(raw);

  std::string text;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(IoError::last());
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!json::is_valid_utf8(text)) {
    return std::unexpected(IoError::custom("stream did not contain valid UTF-8"));
  }
  return text;
}

std::expected<void, IoError> write_whole_file(const fs::path& path, std::string_view bytes) {
  const fs::path target = resolve_link(path);
  const std::optional<mode_t> mode = existing_mode(target);
  // A file we may not overwrite in place stays protected although its folder would allow a rename.
  if (mode && ::access(target.c_str(), W_OK) != 0) return std::unexpected(IoError::last());

  // The name is unique per process and call, so neither a leftover from a crash nor a second
  // writer can get in the way; the leading dot keeps it out of plain listings.
  fs::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
            std::to_string(temp_sequence.fetch_add(1)) + ".tmp");
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (raw < 0) return std::unexpected(IoError::last());
  FileDescriptor fd(raw);

  auto fail = [&](IoError error) -> std::expected<void, IoError> {
    if (fd.get() >= 0) (void)fd.close();
    ::unlink(temp.c_str());
    return std::unexpected(std::move(error));
  };

  if (mode) (void)::fchmod(fd.get(), *mode);
  if (auto written = write_all(fd.get(), bytes); !written) return fail(written.error());
  if (::fsync(fd.get()) != 0) return fail(IoError::last());
  if (!fd.close()) return fail(IoError::last());
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(IoError::last());
  return {};
}

std::expected<void, IoError> create_dir_all(const fs::path& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return std::unexpected(IoError::from_code(ec.value()));
  return {};
}

}  // namespace tq::api
