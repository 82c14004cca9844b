#include "tq/api/dict_records.hpp"

#include "record_schemas.hpp"

namespace tq::api {

std::expected<UserDictFile, std::string> UserDictFile::from_json(json::Value value) {
  return json::decode_value<UserDictFile>(value);
}

std::string UserDictFile::to_json() const { return *json::encode(*this, json::Writer::Layout::Compact); }

std::expected<UserDictFile, std::string> parse_user_dict_text(std::string_view text, json::Utf8Text utf8) {
  return json::parse_text<UserDictFile>(text, utf8);
}

std::string user_dict_to_pretty_json(const UserDictFile& dict) {
  return *json::encode(dict, json::Writer::Layout::Pretty);
}

}  // namespace tq::api
