#pragma once
// The user dictionary records and their JSON forms ("dictionary_custom.json" and the command form).
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "tq/api/json/utf8.hpp"

namespace tq::api::json {
class Value;
}

namespace tq::api {

struct DictEntry {
  std::string from;
  std::string to;

  friend bool operator==(const DictEntry&, const DictEntry&) = default;
};

struct UserDictFile {
  std::vector<DictEntry> entries;
  std::vector<std::string> excluded;

  // Command-argument form: messages carry no position.
  [[nodiscard]] static std::expected<UserDictFile, std::string> from_json(json::Value value);
  // Compact reply text.
  [[nodiscard]] std::string to_json() const;

  friend bool operator==(const UserDictFile&, const UserDictFile&) = default;
};

// File text: the message ends with " at line L column C".
[[nodiscard]] std::expected<UserDictFile, std::string> parse_user_dict_text(
    std::string_view text, json::Utf8Text utf8 = json::Utf8Text::Unchecked);
// The file layout: two-space indent, no line feed at the end.
[[nodiscard]] std::string user_dict_to_pretty_json(const UserDictFile& dict);

}  // namespace tq::api
