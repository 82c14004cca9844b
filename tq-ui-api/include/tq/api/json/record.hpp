#pragma once
// Field tables and the one record codec they drive. A record type R declares
//   template <> struct Schema<R> {
//     static constexpr std::string_view name = "R";
//     static constexpr auto fields = std::tuple{required("a", &R::a), defaulted("b", &R::b, make_b), ...};
//   };
// and then reads from text (object or array form, positions kept), reads from a request value
// (no position; object members come in ascending key order), and writes compact or indented text,
// all from that one table.
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "tq/api/json/codec.hpp"

namespace tq::api::json {

enum class Presence {
  Required,   // a missing key or array value fails the read
  Defaulted,  // a missing key or array value takes the field's default
  Optional,   // a missing key is none; the array form still needs a value (null allowed)
};

template <typename R, typename T>
struct Field {
  using Record = R;
  using Type = T;
  std::string_view name;
  T R::*member;
  Presence presence;
  T (*make_default)();
};

template <typename R, typename T>
constexpr Field<R, T> required(std::string_view name, T R::*member) {
  return {name, member, Presence::Required, nullptr};
}
template <typename R, typename T>
constexpr Field<R, T> defaulted(std::string_view name, T R::*member, T (*make_default)()) {
  return {name, member, Presence::Defaulted, make_default};
}
template <typename R, typename T>
constexpr Field<R, T> optional(std::string_view name, T R::*member) {
  return {name, member, Presence::Optional, nullptr};
}

template <typename R>
struct Schema;

template <typename R>
concept HasSchema = requires { Schema<R>::fields; };

template <HasSchema R>
struct Codec<R> {
  using Fields = std::remove_cvref_t<decltype(Schema<R>::fields)>;
  static constexpr std::size_t kCount = std::tuple_size_v<Fields>;
  static_assert(kCount <= 64, "the seen-set is one 64-bit word");

  template <std::size_t I>
  static constexpr const auto& field() {
    return std::get<I>(Schema<R>::fields);
  }
  template <std::size_t I>
  using TypeOf = typename std::remove_cvref_t<decltype(std::get<I>(Schema<R>::fields))>::Type;

  static constexpr auto names = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, kCount>{field<I>().name...};
  }(std::make_index_sequence<kCount>{});

  static std::string expected_text() { return "struct " + std::string(Schema<R>::name); }
  static std::string array_text() {
    return expected_text() + " with " + std::to_string(kCount) + " elements";
  }

  // Every name is tried, the length and first byte ruling out nearly all of them.
  static int index_of(std::string_view key) {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (same_name(names[i], key)) return static_cast<int>(i);
    }
    return -1;
  }

  // ---- per-field operations, dispatched by index ----

  template <std::size_t I>
  static bool read_text_field(TextReader& r, R& record) {
    return Codec<TypeOf<I>>::read(r, record.*field<I>().member);
  }
  template <std::size_t I>
  static bool read_value_field(Value v, R& record, std::string& error) {
    return Codec<TypeOf<I>>::read(v, record.*field<I>().member, error);
  }
  template <std::size_t I>
  static void fill_default(R& record) {
    constexpr const auto& f = field<I>();
    if constexpr (f.presence == Presence::Defaulted) record.*f.member = f.make_default();
  }
  // Fills an absent field; false when it is required.
  template <std::size_t I>
  static bool fill_absent(R& record, bool array_form) {
    constexpr const auto& f = field<I>();
    if constexpr (f.presence == Presence::Defaulted) {
      fill_default<I>(record);
      return true;
    } else if constexpr (f.presence == Presence::Optional) {
      record.*f.member = {};
      return !array_form;
    } else {
      return false;
    }
  }

  // Whether the key is the name of field `expected` (taken with its closing quote). Unrolled per
  // field, so each comparison is of a length known when compiling and needs no loop.
  static bool take_expected_name(TextReader& r, std::size_t expected) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      bool taken = false;
      static_cast<void>(((expected == I && (taken = r.take_name(names[I]), true)) || ...));
      return taken;
    }(std::make_index_sequence<kCount>{});
  }

  // Index dispatch through tables built on first use, so a write-only record never needs readers.
  static bool read_text_at(std::size_t i, TextReader& r, R& record) {
    static constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<bool (*)(TextReader&, R&), kCount>{&read_text_field<I>...};
    }(std::make_index_sequence<kCount>{});
    return table[i](r, record);
  }
  static bool read_value_at(std::size_t i, Value v, R& record, std::string& error) {
    static constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<bool (*)(Value, R&, std::string&), kCount>{&read_value_field<I>...};
    }(std::make_index_sequence<kCount>{});
    return table[i](v, record, error);
  }
  static bool fill_absent_at(std::size_t i, R& record, bool array_form) {
    static constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<bool (*)(R&, bool), kCount>{&fill_absent<I>...};
    }(std::make_index_sequence<kCount>{});
    return table[i](record, array_form);
  }
  // Every field that has a default takes it, in field order; the others are left as they are.
  static void fill_defaults(R& record) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { (fill_default<I>(record), ...); }(std::make_index_sequence<kCount>{});
  }

  // Object form, after the members: the first required field still absent in field order, or -1
  // once every absent field has its default.
  static int complete(R& record, std::uint64_t seen) {
    for (std::size_t i = 0; i < kCount; ++i) {
      if ((seen >> i) & 1) continue;
      if (!fill_absent_at(i, record, false)) return static_cast<int>(i);
    }
    return -1;
  }

  // ---- text ----

  static bool read(TextReader& r, R& record) {
    const int c = r.peek_token();
    if (c == '{') {
      r.eat();
      if (!read_object(r, record)) return r.place_pending('}');
      r.eat();
      return true;
    }
    if (c == '[') {
      r.eat();
      if (!read_array(r, record)) return r.place_pending(']');
      return true;
    }
    return c == TextReader::kEnd ? r.fail_peeked(Syntax::EofWhileParsingValue) : r.fail_invalid_type(expected_text());
  }

  // Ends with the closing brace peeked.
  static bool read_object(TextReader& r, R& record) {
    std::uint64_t seen = 0;
    std::size_t expected = 0;
    for (bool first = true;;) {
      bool more = false;
      if (!r.next_key(first, more)) return false;
      if (!more) break;
      // Files come with their keys in field order, so the field after the last one found is
      // looked for first, in the text itself.
      int index = -1;
      if (take_expected_name(r, expected)) {
        index = static_cast<int>(expected);
      } else {
        std::string_view key;
        if (!r.parse_string(key)) return false;
        index = index_of(key);
      }
      if (index < 0) {
        if (!r.parse_colon() || !r.skip_value()) return false;
        continue;
      }
      expected = static_cast<std::size_t>(index) + 1;
      const std::uint64_t bit = std::uint64_t{1} << index;
      if (seen & bit) return r.fail_unplaced(duplicate_field(names[static_cast<std::size_t>(index)]));
      seen |= bit;
      if (!r.parse_colon() || !read_text_at(static_cast<std::size_t>(index), r, record)) return false;
    }
    const int missing = complete(record, seen);
    if (missing >= 0) return r.fail_unplaced(missing_field(names[static_cast<std::size_t>(missing)]));
    return true;
  }

  // Consumes the closing bracket.
  static bool read_array(TextReader& r, R& record) {
    bool first = true;
    bool more = true;
    for (std::size_t i = 0; i < kCount; ++i) {
      if (more && !r.next_element(first, more)) return false;
      if (more) {
        if (!read_text_at(i, r, record)) return false;
      } else if (!fill_absent_at(i, record, true)) {
        return r.fail_unplaced(invalid_length(i, array_text()));
      }
    }
    int c = r.peek_token();
    if (c == ']') {
      r.eat();
      return true;
    }
    if (c == ',') {
      r.eat();
      c = r.peek_token();
      return r.fail_peeked(c == ']' ? Syntax::TrailingComma : Syntax::TrailingCharacters);
    }
    return r.fail_peeked(c == TextReader::kEnd ? Syntax::EofWhileParsingList : Syntax::TrailingCharacters);
  }

  // ---- request value ----

  static bool read(Value v, R& record, std::string& error) {
    if (v.is_object()) {
      std::uint64_t seen = 0;
      for (const auto [key, value] : v.members()) {
        const int index = index_of(key);
        if (index < 0) continue;
        const std::uint64_t bit = std::uint64_t{1} << index;
        if (seen & bit) {
          error = duplicate_field(names[static_cast<std::size_t>(index)]);
          return false;
        }
        seen |= bit;
        if (!read_value_at(static_cast<std::size_t>(index), value, record, error)) return false;
      }
      const int missing = complete(record, seen);
      if (missing < 0) return true;
      error = missing_field(names[static_cast<std::size_t>(missing)]);
      return false;
    }
    if (v.is_array()) {
      auto item = v.items().begin();
      const std::size_t size = v.size();
      for (std::size_t i = 0; i < kCount; ++i) {
        if (i < size) {
          if (!read_value_at(i, *item, record, error)) return false;
          ++item;
        } else if (!fill_absent_at(i, record, true)) {
          error = invalid_length(i, array_text());
          return false;
        }
      }
      if (size <= kCount) return true;
      error = invalid_length(size, "fewer elements in array");
      return false;
    }
    error = invalid_type(describe(v), expected_text());
    return false;
  }

  // ---- writing: every field, in table order ----

  // Each field's key as the writer copies it; a name that needs escapes does not compile.
  static constexpr auto member_keys = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<MemberKey, kCount>{MemberKey(field<I>().name)...};
  }(std::make_index_sequence<kCount>{});

  static void write(Writer& w, const R& record) {
    w.begin_object();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((w.member(member_keys[I], I == 0), Codec<TypeOf<I>>::write(w, record.*field<I>().member)), ...);
    }(std::make_index_sequence<kCount>{});
    w.end_object();
  }

  static std::size_t size_hint(const R& record, Writer::Layout layout, int depth) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return 1 + Writer::close_room(layout, depth) +
             ((Writer::item_room(layout, depth + 1) + field<I>().name.size() + 4 +
               Codec<TypeOf<I>>::size_hint(record.*field<I>().member, layout, depth + 1)) + ...);
    }(std::make_index_sequence<kCount>{});
  }
};

// Whole-text read: the record, then only white space. The message ends with its position.
template <HasSchema R>
std::expected<R, std::string> parse_text(std::string_view text, Utf8Text utf8 = Utf8Text::Unchecked) {
  TextReader reader(text, utf8);
  R record{};
  if (Codec<R>::read(reader, record) && reader.parse_end()) return record;
  return std::unexpected(reader.message());
}

// A record, or any other value a codec reads, from a request value (the message has no position).
template <typename R>
std::expected<R, std::string> decode_value(Value value) {
  R record{};
  std::string error;
  if (Codec<R>::read(value, record, error)) return record;
  return std::unexpected(std::move(error));
}

// `storage` lends its room to the text (see Writer).
template <HasSchema R>
std::expected<std::string, std::string> encode(const R& record, Writer::Layout layout, std::string storage = {}) {
  Writer writer(layout, Codec<R>::size_hint(record, layout, 0), std::move(storage));
  Codec<R>::write(writer, record);
  if (writer.failed()) return std::unexpected(writer.error());
  return writer.take();
}

}  // namespace tq::api::json
