#pragma once
// The operating-system steps of the whole-file rules, one small function each. The rules that
// string them together (whole_file.hpp) are written once, in src/whole_file.cpp; each system
// implements only these steps (src/linux/whole_file_ops.cpp, src/windows/whole_file_ops.cpp).
//
// Every failure is the system's own error (IoError::from_code with the system's code), so that
// the caller can hand it on unchanged. Files opened here share read, write and delete with other
// processes: the runtime may read the same files at any moment.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "tq/platform/io_error.hpp"

namespace tq::platform::whole_file_ops {

// A file open for reading or writing. It closes on destruction, where a failure can no longer be reported;
// close() reports it.
class File {
 public:
  // A descriptor on Linux, a HANDLE on Windows.
  using Native = std::intptr_t;
  static constexpr Native none = -1;

  explicit File(Native native) : native_(native) {}
  File(File&& other) noexcept : native_(std::exchange(other.native_, none)) {}
  File& operator=(File&&) = delete;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  [[nodiscard]] Native native() const { return native_; }
  // Closes now; the error is the system's report of a write it could not complete.
  [[nodiscard]] std::expected<void, IoError> close();

 private:
  Native native_;
};

// The whole-file read's steps: the open for reading (read, write and delete shared), the file's
// length where the system knows it (0 otherwise), and one read of at most `room` bytes, repeated
// when the system interrupts it (0 at the end of the file).
[[nodiscard]] std::expected<File, IoError> open_for_reading(const std::filesystem::path& path);
[[nodiscard]] std::size_t length_hint(const File& file);
[[nodiscard]] std::expected<std::size_t, IoError> read_some(File& file, char* into, std::size_t room);

// The file an in-place write of `path` would write: symbolic links are followed to their end,
// a link to a missing file yields that file's path (the write creates it), and a path that is
// not a link is returned as it is. A chain too long to follow, such as a link to itself, fails
// with the system's "too many links" error. Nothing is created or opened for writing.
[[nodiscard]] std::expected<std::filesystem::path, IoError> resolve_links(
    const std::filesystem::path& path);

// Fails as an open for writing would when `target` exists but may not be written (a read-only
// file); a missing target passes. Guards a read-only file that a replace would otherwise get past.
[[nodiscard]] std::expected<void, IoError> check_writable(const std::filesystem::path& target);

// `path` in a form the system takes however long it is. A temporary name is longer than its
// target's, so it may pass a length limit that the target's own path keeps within.
[[nodiscard]] std::filesystem::path long_path_form(const std::filesystem::path& path);

// Creates `path`, which must not exist yet, for writing, and holds it while the returned file is
// open, so that remove_if_abandoned leaves it alone whatever process or namespace asks. When `like`
// is an existing file, the new file gets its permissions, so that a replace keeps them.
[[nodiscard]] std::expected<File, IoError> create_held(const std::filesystem::path& path,
                                                            const std::filesystem::path& like);

// Removes `path` when no writer holds it (create_held) and it was last written before `cutoff`; a
// failure is ignored, and a file whose hold or age cannot be judged is kept. The age covers the
// file systems where a hold cannot be seen (locks that are no-ops, as through some FUSE views).
void remove_if_abandoned(const std::filesystem::path& path,
                         std::chrono::system_clock::time_point cutoff) noexcept;

// The in-place write's open: creates the file or opens it, waits until no other in-place writer
// holds it, and truncates it. The file stays held by this writer until release_in_place or its
// close; readers never wait for it.
[[nodiscard]] std::expected<File, IoError> open_truncated(const std::filesystem::path& path);
void release_in_place(File& file) noexcept;

// Writes every byte, repeating writes the system interrupts or cuts short.
[[nodiscard]] std::expected<void, IoError> write_all(File& file, std::string_view bytes);

// Waits until the file's bytes are on the disk.
[[nodiscard]] std::expected<void, IoError> flush(File& file);

// While one is held, no other save of the same target puts its file in place. Where the system
// refuses to replace a file that any handle is open on, a saver holds its turn from its replace
// until it has closed its file, so that it never is the handle that refuses the next saver. A
// system that replaces open files holds nothing.
class PlacingTurn {
 public:
  explicit PlacingTurn(File::Native native = File::none) : native_(native) {}
  PlacingTurn(PlacingTurn&& other) noexcept : native_(std::exchange(other.native_, File::none)) {}
  PlacingTurn& operator=(PlacingTurn&&) = delete;
  PlacingTurn(const PlacingTurn&) = delete;
  PlacingTurn& operator=(const PlacingTurn&) = delete;
  ~PlacingTurn();

 private:
  File::Native native_;
};
// Waits for the turn; where it cannot be had at all, the save goes on without it.
[[nodiscard]] PlacingTurn take_placing_turn(const std::filesystem::path& target) noexcept;

// Puts `from`, the file `file` holds, in the place of `to` in one step, while still holding it: a
// reader sees the old file or the new one.
[[nodiscard]] std::expected<void, IoError> replace_held(File& file, const std::filesystem::path& from,
                                                        const std::filesystem::path& to);

// Removes a file; a failure is ignored (used to clean up).
void remove_quietly(const std::filesystem::path& path) noexcept;

// How a failure is to be taken, each for the step named:
// create_held: another file already has the name (try the next one).
[[nodiscard]] bool name_taken(const IoError& error);
// create_held: the folder takes no new file (permissions, read-only folder) -> write in place.
[[nodiscard]] bool folder_refuses_new_file(const IoError& error);
// create_held: the temporary name is longer than the file system takes, though the target's
// shorter one fits -> write in place.
[[nodiscard]] bool name_too_long(const IoError& error);
// replace: another program holds the target open so that it cannot be replaced -> write in place.
[[nodiscard]] bool replace_refused_while_held(const IoError& error);

}  // namespace tq::platform::whole_file_ops
