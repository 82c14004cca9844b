#pragma once
// How the dictionary's list of pairs is read and written. A pair is written from the views the
// list hands out; it is read into a pair of strings of its own (reused from element to element)
// and copied into the list, since a view may point into the reader's scratch text.
#include <string>
#include <string_view>
#include <tuple>

#include "tq/api/dict_records.hpp"
#include "tq/api/json/record.hpp"

namespace tq::api {

// A pair as the reader fills it.
struct DictEntryText {
  std::string from;
  std::string to;
};

}  // namespace tq::api

namespace tq::api::json {

template <typename Entry>
struct DictEntrySchema {
  static constexpr std::string_view name = "DictEntry";
  static constexpr auto fields = std::tuple{
      required("from", &Entry::from),
      required("to", &Entry::to),
  };
};
template <>
struct Schema<DictEntry> : DictEntrySchema<DictEntry> {};
template <>
struct Schema<DictEntryText> : DictEntrySchema<DictEntryText> {};

template <>
struct Codec<DictEntryList> {
  static bool read(TextReader& r, DictEntryList& out);
  static bool read(Value v, DictEntryList& out, std::string& error);
  static void write(Writer& w, const DictEntryList& list);
  static std::size_t size_hint(const DictEntryList& list, Writer::Layout layout, int depth);
};

}  // namespace tq::api::json
