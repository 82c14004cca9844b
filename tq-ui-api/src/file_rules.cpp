/*
 * Wraps platform file operations for the API: existence checks, whole-file reads that reject text
 * that is not valid UTF-8, whole-file writes and recursive folder creation, each reporting failure
 * as IoError.
 */
#include "tq/api/file_rules.hpp"

#include <system_error>

#include "tq/api/json/utf8.hpp"
#include "tq/platform/folders.hpp"
#include "tq/platform/whole_file.hpp"

namespace tq::api {
namespace fs = std::filesystem;
using platform::IoError;

bool is_present(const fs::path& path) {
  std::error_code ec;
  // Errors from status go into ec and are dropped; a path whose status cannot be read counts as
  // absent.
  return fs::exists(fs::status(path, ec));
}

std::expected<void, IoError> read_whole_file_bytes(const fs::path& path, std::string& text) {
  return platform::read_whole_file(path, text);
}

IoError not_utf8() { return IoError::custom("stream did not contain valid UTF-8"); }

std::expected<std::string, IoError> read_whole_file(const fs::path& path) {
  std::string text;
  if (auto read = read_whole_file_bytes(path, text); !read) return std::unexpected(std::move(read.error()));
  // The bytes are read whole and then checked at once; invalid text yields only the not_utf8
  // error.
  if (!json::is_valid_utf8(text)) return std::unexpected(not_utf8());
  return text;
}

std::expected<void, IoError> write_whole_file(const fs::path& path, std::string_view bytes) {
  return platform::write_whole_file(path, bytes);
}

std::expected<void, IoError> create_dir_all(const fs::path& path) { return platform::create_folder_all(path); }

}  // namespace tq::api
