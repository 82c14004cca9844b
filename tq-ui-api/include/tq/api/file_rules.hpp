#pragma once
// The four file rules every reader and writer of the shared folder follows.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "tq/platform/io_error.hpp"

namespace tq::api {

// True when the path's status can be had, following symbolic links; a folder counts.
// Any failure (missing, access denied, name too long...) counts as absent.
[[nodiscard]] bool is_present(const std::filesystem::path& path);

// The whole file as text. Bytes that are not UTF-8 fail with "stream did not contain valid UTF-8";
// a byte-order mark is kept as part of the text.
[[nodiscard]] std::expected<std::string, platform::IoError> read_whole_file(
    const std::filesystem::path& path);
// The file's bytes into `text`, whose storage is reused, for a reader that checks the UTF-8 of
// what it reads as it goes (see the user dictionary) and fails with not_utf8() where the bytes are
// not UTF-8, as read_whole_file does.
[[nodiscard]] std::expected<void, platform::IoError> read_whole_file_bytes(const std::filesystem::path& path,
                                                                           std::string& text);
[[nodiscard]] platform::IoError not_utf8();

// Makes the file hold exactly `bytes`: the platform's whole-file write (tq/platform/whole_file.hpp),
// which replaces the file in one step and writes in place only where a replace cannot be done.
[[nodiscard]] std::expected<void, platform::IoError> write_whole_file(
    const std::filesystem::path& path, std::string_view bytes);

// Creates the folder with all missing parents; an existing folder is success.
[[nodiscard]] std::expected<void, platform::IoError> create_dir_all(const std::filesystem::path& path);

}  // namespace tq::api
