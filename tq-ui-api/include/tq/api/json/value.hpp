#pragma once
// A JSON text parsed into values, as the command boundary reads the page's requests. It keeps the
// rules the argument decoders rely on: a number's kind is settled by its text (an integer without
// a minus sign that fits 64 bits is unsigned, one with a minus sign that fits is signed, "-0"
// included; anything else is a 64-bit float); an object's members come in ascending byte order of
// their keys, one per key, a repeated key keeping its last value. A leading byte-order mark is
// skipped. The grammar is the text reader's, so a text is taken whole or not at all.
//
// All values live in one document: a flat table of nodes in text order and one table of object
// members, so neither building nor dropping a deeply nested value recurses. A Value is a view into
// its Document and must not outlive it or see it moved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tq/api/json/text_reader.hpp"

namespace tq::api::json {

enum class ValueKind : std::uint8_t { Null, Boolean, Unsigned, Signed, Float, String, Array, Object };

class Document;
struct Member;

class Value {
 public:
  [[nodiscard]] ValueKind kind() const;
  [[nodiscard]] bool is_null() const { return kind() == ValueKind::Null; }
  [[nodiscard]] bool is_boolean() const { return kind() == ValueKind::Boolean; }
  [[nodiscard]] bool is_number() const {
    return kind() == ValueKind::Unsigned || kind() == ValueKind::Signed || kind() == ValueKind::Float;
  }
  [[nodiscard]] bool is_string() const { return kind() == ValueKind::String; }
  [[nodiscard]] bool is_array() const { return kind() == ValueKind::Array; }
  [[nodiscard]] bool is_object() const { return kind() == ValueKind::Object; }

  [[nodiscard]] bool boolean() const;
  // As the decoders judge numbers: a signed zero ("-0") counts as the unsigned 0.
  [[nodiscard]] Number number() const;
  // The value of an unsigned number.
  [[nodiscard]] std::uint64_t unsigned_value() const;
  [[nodiscard]] std::string_view string() const;

  // Elements of an array, members of an object.
  [[nodiscard]] std::size_t size() const;

  class ItemIterator;
  class Items;
  // An array's elements in order.
  [[nodiscard]] Items items() const;
  class Members;
  // An object's members in ascending byte order of their keys.
  [[nodiscard]] Members members() const;
  // An object's member value under `key`.
  [[nodiscard]] std::optional<Value> find(std::string_view key) const;

 private:
  friend class Document;
  Value(const Document* doc, std::uint32_t index) : doc_(doc), index_(index) {}
  const Document* doc_;
  std::uint32_t index_;
};

struct Member {
  std::string_view key;
  Value value;
};

class Document {
 public:
  // An empty object.
  Document();
  // A large document leaves its storage to the next one read on the same thread (see parse).
  ~Document();
  Document(const Document&) = default;
  Document(Document&&) noexcept = default;
  Document& operator=(const Document&) = default;
  Document& operator=(Document&&) noexcept = default;
  // nullopt when the text is not one JSON value with only white space after it.
  [[nodiscard]] static std::optional<Document> parse(std::string_view text);

  // The value the document stands for: the whole text, unless narrowed to one of its values.
  [[nodiscard]] Value root() const { return {this, root_}; }
  // Narrows the document to a value of its own (the arguments inside a whole request).
  void narrow_to(Value value) { root_ = value.index_; }

 private:
  friend class Value;
  friend class DocumentBuilder;

  // A string's bytes: in the text when it held no escape, else in the pool of decoded strings.
  struct Text {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  struct Node {
    ValueKind kind = ValueKind::Null;
    bool pooled = false;  // a String's bytes are in pool_
    std::uint32_t end = 0;  // index of the first node after this value and all it holds
    union {
      bool boolean;
      std::uint64_t unsigned_value;
      std::int64_t signed_value;
      double float_value;
      Text text;
      std::uint32_t count;  // an array's elements
      struct {
        std::uint32_t first;
        std::uint32_t count;
      } members;  // an object's run in members_
    };
    Node() : unsigned_value(0) {}
  };
  struct MemberSlot {
    Text key;
    bool pooled = false;
    std::uint32_t value = 0;
  };

  [[nodiscard]] std::string_view text_of(Text text, bool pooled) const {
    return std::string_view(pooled ? pool_ : text_).substr(text.offset, text.length);
  }
  [[nodiscard]] Member member_at(std::uint32_t slot) const {
    const MemberSlot& m = members_[slot];
    return {text_of(m.key, m.pooled), Value(this, m.value)};
  }

  // The storage a large document leaves for the next one on its thread.
  struct Spare;
  static Spare& spare();
  [[nodiscard]] std::size_t storage_bytes() const;
  [[nodiscard]] std::size_t used_bytes() const;

  std::string text_;
  std::string pool_;
  std::vector<Node> nodes_;
  std::vector<MemberSlot> members_;
  std::uint32_t root_ = 0;
};

class Value::ItemIterator {
 public:
  Value operator*() const { return {doc_, index_}; }
  ItemIterator& operator++() {
    index_ = doc_->nodes_[index_].end;
    return *this;
  }
  bool operator==(const ItemIterator& other) const { return index_ == other.index_; }

 private:
  friend class Value;
  ItemIterator(const Document* doc, std::uint32_t index) : doc_(doc), index_(index) {}
  const Document* doc_;
  std::uint32_t index_;
};

class Value::Items {
 public:
  [[nodiscard]] ItemIterator begin() const { return begin_; }
  [[nodiscard]] ItemIterator end() const { return end_; }

 private:
  friend class Value;
  Items(ItemIterator begin, ItemIterator end) : begin_(begin), end_(end) {}
  ItemIterator begin_;
  ItemIterator end_;
};

class Value::Members {
 public:
  class Iterator {
   public:
    Member operator*() const { return doc_->member_at(slot_); }
    Iterator& operator++() {
      ++slot_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return slot_ == other.slot_; }

   private:
    friend class Members;
    Iterator(const Document* doc, std::uint32_t slot) : doc_(doc), slot_(slot) {}
    const Document* doc_;
    std::uint32_t slot_;
  };
  [[nodiscard]] Iterator begin() const { return {doc_, first_}; }
  [[nodiscard]] Iterator end() const { return {doc_, first_ + count_}; }

 private:
  friend class Value;
  Members(const Document* doc, std::uint32_t first, std::uint32_t count) : doc_(doc), first_(first), count_(count) {}
  const Document* doc_;
  std::uint32_t first_;
  std::uint32_t count_;
};

inline ValueKind Value::kind() const { return doc_->nodes_[index_].kind; }
inline bool Value::boolean() const { return doc_->nodes_[index_].boolean; }
inline std::uint64_t Value::unsigned_value() const { return doc_->nodes_[index_].unsigned_value; }
inline std::string_view Value::string() const {
  const auto& node = doc_->nodes_[index_];
  return doc_->text_of(node.text, node.pooled);
}
inline Value::Items Value::items() const {
  return {ItemIterator(doc_, index_ + 1), ItemIterator(doc_, doc_->nodes_[index_].end)};
}
inline Value::Members Value::members() const {
  const auto& node = doc_->nodes_[index_];
  return {doc_, node.members.first, node.members.count};
}

}  // namespace tq::api::json
