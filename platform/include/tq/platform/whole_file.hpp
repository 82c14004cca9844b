#pragma once
// The whole-file read and write of the shared files, the same rules on every system.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "tq/platform/io_error.hpp"

namespace tq::platform {

// The whole file's bytes into `text`, whose storage is reused: the file is read straight into
// room sized from its length, with more room only when it grew meanwhile. The file is opened for
// reading with read, write and delete shared. On failure `text` is left empty.
[[nodiscard]] std::expected<void, IoError> read_whole_file(const std::filesystem::path& path, std::string& text);

// Makes the file hold exactly `bytes`.
//
// The bytes go to a temporary file ".<name>.<random UUID>.tmp" beside the target, which is flushed
// to disk and then put in the target's place, so a reader (or a crash) sees either the old file or
// the new one, never a truncated one. On failure the temporary file is removed and the old file is
// left as it was. Saves of the same target take turns at the replace, so that one saver's file is
// never still open when the next one replaces it.
//
// Where the replace cannot be done, the file is written in place (created or truncated, written,
// flushed), with that write's results: when the folder takes no new file, or no file of the
// temporary name's length, but the target may be written, and where the system refuses to replace
// a file another program holds open. In-place writers of one file take turns, so the file at rest
// is always one whole save; readers never wait for them, and may see an empty or shorter file
// during a write, but never two saves mixed.
//
// A symbolic link is written through, as an in-place write would: the file it leads to is
// written (created when missing) and the link stays. A target that may not be written fails as an
// in-place write would, even where the folder would allow the replace.
//
// Temporary files of earlier saves of the same target (interrupted saves) are removed first when
// no writer holds them and they were last written over an hour ago; nothing else in the folder is
// touched. A writer holds its temporary file until the replace, which every writer can tell, in
// whatever PID namespace it runs; the age keeps a live save safe where a hold cannot be seen.
[[nodiscard]] std::expected<void, IoError> write_whole_file(const std::filesystem::path& path,
                                                            std::string_view bytes);

// How write_whole_file put the bytes in.
enum class WriteMethod { replace, in_place };
// write_whole_file, telling which way it went.
[[nodiscard]] std::expected<WriteMethod, IoError> write_whole_file_reporting(const std::filesystem::path& path,
                                                                             std::string_view bytes);

// Keeps a file-size limit from killing the process part-way through a write: the write then fails
// with the system's "file too large" error instead. Called once at start-up by each executable.
void ignore_file_size_signal();

}  // namespace tq::platform
