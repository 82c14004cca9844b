#include "tq/api/dict_records.hpp"

#include <nlohmann/json.hpp>

namespace tq::api {

// Placeholders until the JSON layer lands.
std::expected<UserDictFile, std::string> UserDictFile::from_json(const nlohmann::json&) {
  return std::unexpected(std::string("not implemented"));
}
std::string UserDictFile::to_json() const { return {}; }
std::expected<UserDictFile, std::string> parse_user_dict_text(std::string_view) {
  return std::unexpected(std::string("not implemented"));
}
std::string user_dict_to_pretty_json(const UserDictFile&) { return {}; }

}  // namespace tq::api
