#pragma once
// The user dictionary records and their JSON forms ("dictionary_custom.json" and the command form).
#include <cstddef>
#include <cstring>
#include <expected>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tq/api/json/utf8.hpp"

namespace tq::api::json {
class Value;
}

namespace tq::api {

// One replacement pair: the source text and the desired output. A pair handed out by a
// DictEntryList views the list's own text, valid while the list is unchanged.
struct DictEntry {
  std::string_view from;
  std::string_view to;

  friend bool operator==(const DictEntry&, const DictEntry&) = default;
};

// The user's replacement pairs, in order. Every text is kept in one buffer: a dictionary of
// 100,000 pairs is a handful of allocations instead of one per text, is freed at once, and is
// written out in the order it lies in memory.
class DictEntryList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = DictEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = DictEntry;

    iterator() = default;
    DictEntry operator*() const { return (*list_)[index_]; }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

   private:
    friend class DictEntryList;
    iterator(const DictEntryList* list, std::size_t index) : list_(list), index_(index) {}
    const DictEntryList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  DictEntryList() = default;
  DictEntryList(std::initializer_list<DictEntry> entries);

  // Copies the pair's texts into the list (a pair of this very list included). Inlined: a large
  // dictionary's reader calls it once a pair.
  [[gnu::always_inline]] void push_back(DictEntry entry) {
    if (views_text(entry.from) || views_text(entry.to)) [[unlikely]] {
      push_back_copy(entry);
      return;
    }
    // Both texts in one step: one room check, and the copies inline.
    const std::size_t at = text_.size();
    const std::size_t from_end = at + entry.from.size();
    const std::size_t to_end = from_end + entry.to.size();
    text_.resize_and_overwrite(to_end, [&](char* data, std::size_t) {
      std::memcpy(data + at, entry.from.data(), entry.from.size());
      std::memcpy(data + from_end, entry.to.data(), entry.to.size());
      return to_end;
    });
    ends_.push_back(from_end);
    ends_.push_back(to_end);
  }
  // Room for `count` pairs whose texts take `text_bytes` together.
  void reserve(std::size_t count, std::size_t text_bytes = 0);
  void clear();

  [[nodiscard]] std::size_t size() const { return ends_.size() / 2; }
  [[nodiscard]] bool empty() const { return ends_.empty(); }
  // The bytes of every text together.
  [[nodiscard]] std::size_t text_size() const { return text_.size(); }
  [[nodiscard]] DictEntry operator[](std::size_t i) const {
    const std::size_t from_begin = i == 0 ? 0 : ends_[2 * i - 1];
    const std::size_t to_begin = ends_[2 * i];
    return {std::string_view(text_.data() + from_begin, to_begin - from_begin),
            std::string_view(text_.data() + to_begin, ends_[2 * i + 1] - to_begin)};
  }
  [[nodiscard]] iterator begin() const { return {this, 0}; }
  [[nodiscard]] iterator end() const { return {this, size()}; }

  // The same pairs in the same order (the texts run together and where each ends).
  friend bool operator==(const DictEntryList&, const DictEntryList&) = default;

 private:
  // Whether `text` lies in text_, which may move as it grows.
  [[nodiscard]] bool views_text(std::string_view text) const {
    return !text.empty() && std::less_equal<>{}(text_.data(), text.data()) &&
           std::less<>{}(text.data(), text_.data() + text_.size());
  }
  void push_back_copy(DictEntry entry);

  std::string text_;               // from, to, from, to, ... run together
  std::vector<std::size_t> ends_;  // where each of those texts ends in text_
};

struct UserDictFile {
  DictEntryList entries;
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
