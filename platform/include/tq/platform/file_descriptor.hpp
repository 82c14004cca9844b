#pragma once
// Ownership of an open file descriptor.
#include <unistd.h>

namespace tq::platform {

// Closes the descriptor when the scope ends, unless it was closed (and checked) on the way.
// A negative descriptor (a failed open) owns nothing.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  // Closes now; false when the system reports a failure (a write it could not complete).
  [[nodiscard]] bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace tq::platform
