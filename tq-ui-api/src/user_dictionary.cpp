#include "tq/api/user_dictionary.hpp"

#include "record_schemas.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"

namespace tq::api {
namespace {

// The file's text is read into, and written from, one buffer kept between calls: a large
// dictionary's pages are then touched once, not again on every load and save. It holds at most
// the largest text seen. Commands run one at a time on the main thread; a thread of its own gets
// a buffer of its own.
std::string& text_buffer() {
  thread_local std::string buffer;
  return buffer;
}

}  // namespace

// A path failure becomes its display text, so the wrappers below show "Config error: " twice.
std::expected<UserDictFile, std::string> read_user_dictionary() {
  auto path = user_dictionary_file_path();
  if (!path) return std::unexpected(path.error().to_string());
  if (!is_present(*path)) return UserDictFile{};

  std::string& text = text_buffer();
  if (auto read = read_whole_file(*path, text); !read) {
    return std::unexpected("Failed to read user dictionary: " + read.error().to_string());
  }
  auto dict = parse_user_dict_text(text, json::Utf8Text::Checked);
  if (!dict) return std::unexpected("Failed to parse user dictionary: " + dict.error());
  return std::move(*dict);
}

std::expected<void, std::string> write_user_dictionary(const UserDictFile& dict) {
  auto path = user_dictionary_file_path();
  if (!path) return std::unexpected(path.error().to_string());
  if (path->has_parent_path()) {
    if (auto created = create_dir_all(path->parent_path()); !created) {
      return std::unexpected("Failed to create directory: " + created.error().to_string());
    }
  }
  std::string& text = text_buffer();
  text = *json::encode(dict, json::Writer::Layout::Pretty, std::move(text));
  if (auto written = write_whole_file(*path, text); !written) {
    return std::unexpected("Failed to write user dictionary: " + written.error().to_string());
  }
  return {};
}

CoreResult<UserDictFile> load_user_dictionary() {
  auto dict = read_user_dictionary();
  if (!dict) return std::unexpected(CoreError::config(std::move(dict.error())));
  return std::move(*dict);
}

CoreResult<void> save_user_dictionary(const UserDictFile& dict) {
  auto written = write_user_dictionary(dict);
  if (!written) return std::unexpected(CoreError::config(std::move(written.error())));
  return {};
}

}  // namespace tq::api
