#pragma once
// "dictionary_custom.json" in the shared folder: the user's own transliteration pairs and exclusions.
// The reader and writer report plain messages; the load/save wrappers turn them into Config errors.
#include <expected>
#include <string>

#include "tq/api/core_error.hpp"
#include "tq/api/dict_records.hpp"

namespace tq::api {

// The empty dictionary when the file is absent (nothing is created).
[[nodiscard]] std::expected<UserDictFile, std::string> read_user_dictionary();
// Creates the shared folder when needed and replaces the file with the dictionary's pretty text.
[[nodiscard]] std::expected<void, std::string> write_user_dictionary(const UserDictFile& dict);

[[nodiscard]] CoreResult<UserDictFile> load_user_dictionary();
[[nodiscard]] CoreResult<void> save_user_dictionary(const UserDictFile& dict);

}  // namespace tq::api
