#include "tq/api/user_dictionary.hpp"

#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"

namespace tq::api {

// A path failure becomes its display text, so the wrappers below show "Config error: " twice.
std::expected<UserDictFile, std::string> read_user_dictionary() {
  auto path = user_dictionary_file_path();
  if (!path) return std::unexpected(path.error().to_string());
  if (!is_present(*path)) return UserDictFile{};

  auto text = read_whole_file(*path);
  if (!text) return std::unexpected("Failed to read user dictionary: " + text.error().to_string());
  auto dict = parse_user_dict_text(*text, json::Utf8Text::Checked);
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
  if (auto written = write_whole_file(*path, user_dict_to_pretty_json(dict)); !written) {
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
