/*
 * Builds and serializes user dictionaries. DictEntryList keeps every entry's text in one buffer
 * (text_) with end offsets (ends_), two per entry. UserDictFile converts to and from JSON through
 * the json codec, compact for storage and pretty for display.
 */
#include "tq/api/dict_records.hpp"

#include "record_schemas.hpp"

namespace tq::api {

DictEntryList::DictEntryList(std::initializer_list<DictEntry> entries) {
  std::size_t bytes = 0;
  for (const DictEntry& entry : entries) bytes += entry.from.size() + entry.to.size();
  // Both stores are sized once from the summed text, so the pushes below never regrow them; e.g.
  // "ab"->"c" and "d"->"ef" reserve 4 ends and 6 text bytes.
  reserve(entries.size(), bytes);
  for (const DictEntry& entry : entries) push_back(entry);
}

void DictEntryList::push_back_copy(DictEntry entry) {
  // Owned copies are taken before push_back, so entry's texts stay readable even if they point
  // into storage the append grows.
  const std::string from(entry.from);
  const std::string to(entry.to);
  push_back({from, to});
}

void DictEntryList::reserve(std::size_t count, std::size_t text_bytes) {
  ends_.reserve(2 * count);
  text_.reserve(text_bytes);
}

void DictEntryList::clear() {
  text_.clear();
  ends_.clear();
}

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
