#pragma once
// One codec per value type: how it is read from JSON text (positions kept by the TextReader),
// how it is read from a parsed request value (no position; the message goes to `error`), how it is
// written, and about how many bytes its text takes (size_hint: exact for strings without escapes,
// the widest form for numbers), so the writer's buffer is sized once. Records get theirs from
// their field tables (record.hpp).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tq/api/json/messages.hpp"
#include "tq/api/json/text_reader.hpp"
#include "tq/api/json/value.hpp"
#include "tq/api/json/writer.hpp"

namespace tq::api::json {

// How a message names a value ("null", "integer `5`", "map", ...).
[[nodiscard]] std::string describe(Value value);

// Whether `text` is the short name `name`; compared in place, since a call to memcmp costs more
// than these few bytes, with the length and the first byte ruling out nearly every other name.
constexpr bool same_name(std::string_view name, std::string_view text) {
  if (name.size() != text.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != text[i]) return false;
  }
  return true;
}

template <typename T, typename = void>
struct Codec;

template <>
struct Codec<std::string> {
  static bool read(TextReader& r, std::string& out);
  static bool read(Value v, std::string& out, std::string& error);
  static void write(Writer& w, const std::string& value) { w.string(value); }
  static std::size_t size_hint(const std::string& value, Writer::Layout, int) { return value.size() + 2; }
};

// Written only: the texts of records that view storage kept elsewhere.
template <>
struct Codec<std::string_view> {
  static void write(Writer& w, std::string_view value) { w.string(value); }
  static std::size_t size_hint(std::string_view value, Writer::Layout, int) { return value.size() + 2; }
};

template <>
struct Codec<bool> {
  static bool read(TextReader& r, bool& out);
  static bool read(Value v, bool& out, std::string& error);
  static void write(Writer& w, bool value) { w.boolean(value); }
  static std::size_t size_hint(bool, Writer::Layout, int) { return 5; }
};

// Named "u64" in messages.
template <>
struct Codec<std::uint64_t> {
  static bool read(TextReader& r, std::uint64_t& out);
  static bool read(Value v, std::uint64_t& out, std::string& error);
  static void write(Writer& w, std::uint64_t value) { w.unsigned_integer(value); }
  static std::size_t size_hint(std::uint64_t, Writer::Layout, int) { return 20; }
};

template <>
struct Codec<std::uint32_t> {
  static bool read(TextReader& r, std::uint32_t& out);
  static bool read(Value v, std::uint32_t& out, std::string& error);
  static void write(Writer& w, std::uint32_t value) { w.unsigned_integer(value); }
  static std::size_t size_hint(std::uint32_t, Writer::Layout, int) { return 10; }
};

// Any number, rounded to the nearest 32-bit float (a fraction or exponent first to the nearest
// 64-bit float). A magnitude beyond the 32-bit range fails with an invalid-value message, so no
// record ever holds a value that has no JSON form.
template <>
struct Codec<float> {
  static bool read(TextReader& r, float& out);
  static bool read(Value v, float& out, std::string& error);
  static void write(Writer& w, float value) { w.f32(value); }
  static std::size_t size_hint(float, Writer::Layout, int) { return 15; }
};

// Paths are written as their text and never read; text that is not UTF-8 stops the writer.
template <>
struct Codec<std::filesystem::path> {
  static void write(Writer& w, const std::filesystem::path& value);
  static std::size_t size_hint(const std::filesystem::path& value, Writer::Layout, int) {
    return value.native().size() + 2;
  }
};

// A long array (a dictionary's 100,000 entries) is given its room once, when it reaches
// kEstimateAt elements, instead of being regrown and moved again and again: what the rest of the
// text holds of what measured `so_far` over the `used` bytes read since the array opened, an
// eighth more, as later elements may be longer. A short estimate only costs the usual regrowth.
inline constexpr std::size_t kEstimateAt = 1024;
inline std::size_t estimate_rest(std::size_t so_far, std::size_t used, std::size_t left) {
  const std::size_t more = left * so_far / used;
  return more + more / 8;
}

// An array whose elements `read_element(start)` reads one by one (`start`: where the first
// element begins); a failed element is placed at the array's end as the records expect.
template <typename ReadElement>
bool read_sequence(TextReader& r, ReadElement&& read_element) {
  const int c = r.peek_token();
  if (c != '[') {
    return c == TextReader::kEnd ? r.fail_peeked(Syntax::EofWhileParsingValue) : r.fail_invalid_type("a sequence");
  }
  r.eat();
  const char* start = r.position();
  for (bool first = true;;) {
    bool more = false;
    if (!r.next_element(first, more)) return false;
    if (!more) break;
    if (!read_element(start)) return r.place_pending(']');
  }
  r.eat();
  return true;
}

template <typename T>
struct Codec<std::vector<T>> {
  static bool read(TextReader& r, std::vector<T>& out) {
    out.clear();
    return read_sequence(r, [&](const char* start) {
      if (out.size() == kEstimateAt) {
        const auto used = static_cast<std::size_t>(r.position() - start);
        out.reserve(out.size() + estimate_rest(out.size(), used, r.bytes_left()));
      }
      return Codec<T>::read(r, out.emplace_back());
    });
  }

  static bool read(Value v, std::vector<T>& out, std::string& error) {
    if (!v.is_array()) {
      error = invalid_type(describe(v), "a sequence");
      return false;
    }
    out.clear();
    out.reserve(v.size());
    for (const Value item : v.items()) {
      if (!Codec<T>::read(item, out.emplace_back(), error)) return false;
    }
    return true;
  }

  static std::size_t size_hint(const std::vector<T>& value, Writer::Layout layout, int depth) {
    std::size_t size = 1 + Writer::close_room(layout, depth);
    for (const auto& item : value) size += Writer::item_room(layout, depth + 1) + Codec<T>::size_hint(item, layout, depth + 1);
    return size;
  }

  static void write(Writer& w, const std::vector<T>& value) {
    w.begin_array();
    for (const auto& item : value) {
      w.element();
      Codec<T>::write(w, item);
    }
    w.end_array();
  }
};

// Null or a value; an absent key is none (see Presence::Optional in record.hpp).
template <typename T>
struct Codec<std::optional<T>> {
  static bool read(TextReader& r, std::optional<T>& out) {
    if (r.peek_token() == 'n') {
      r.eat();
      if (!r.parse_ident("ull")) return false;
      out.reset();
      return true;
    }
    return Codec<T>::read(r, out.emplace());
  }

  static bool read(Value v, std::optional<T>& out, std::string& error) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    return Codec<T>::read(v, out.emplace(), error);
  }

  static std::size_t size_hint(const std::optional<T>& value, Writer::Layout layout, int depth) {
    return value ? Codec<T>::size_hint(*value, layout, depth) : 4;
  }

  static void write(Writer& w, const std::optional<T>& value) {
    if (value) {
      Codec<T>::write(w, *value);
    } else {
      w.null();
    }
  }
};

// Variant names of a unit enumeration, in declaration order (the enumerator values 0..N-1):
//   template <> struct EnumNames<E> { static constexpr std::array<std::string_view, N> names{...}; };
template <typename E>
struct EnumNames;

// A variant name as a string, or an object with exactly that one key and the value null.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const auto& names = EnumNames<E>::names;

  static bool match(std::string_view name, E& out) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (same_name(names[i], name)) {
        out = static_cast<E>(i);
        return true;
      }
    }
    return false;
  }

  static bool read_name(TextReader& r, E& out) {
    std::string_view name;
    if (!r.parse_string(name)) return false;
    return match(name, out) || r.fail_here(unknown_variant(name, names));
  }

  static bool read(TextReader& r, E& out) {
    int c = r.peek_token();
    if (c == '"') {
      r.eat();
      return read_name(r, out);
    }
    if (c != '{') {
      return r.fail_peeked(c == TextReader::kEnd ? Syntax::EofWhileParsingValue : Syntax::ExpectedValue);
    }
    r.eat();
    c = r.peek_token();
    if (c == TextReader::kEnd) return r.fail_peeked(Syntax::EofWhileParsingValue);
    if (c != '"') return r.fail_invalid_type("variant identifier");
    r.eat();
    if (!read_name(r, out) || !r.parse_colon()) return false;
    c = r.peek_token();
    if (c == TextReader::kEnd) return r.fail_peeked(Syntax::EofWhileParsingValue);
    if (c != 'n') return r.fail_invalid_type("unit");
    r.eat();
    if (!r.parse_ident("ull")) return false;
    c = r.peek_token();
    if (c == '}') {
      r.eat();
      return true;
    }
    return r.fail_here(c == TextReader::kEnd ? Syntax::EofWhileParsingObject : Syntax::ExpectedValue);
  }

  static bool read(Value v, E& out, std::string& error) {
    if (v.is_string()) {
      const std::string_view name = v.string();
      if (match(name, out)) return true;
      error = unknown_variant(name, names);
      return false;
    }
    if (!v.is_object()) {
      error = invalid_type(describe(v), "string or map");
      return false;
    }
    if (v.size() != 1) {
      error = invalid_value(describe_map(), "map with a single key");
      return false;
    }
    const auto [name, unit] = *v.members().begin();
    if (!match(name, out)) {
      error = unknown_variant(name, names);
      return false;
    }
    if (!unit.is_null()) {
      error = invalid_type(describe(unit), "unit");
      return false;
    }
    return true;
  }

  static std::string_view name_of(E value) { return names[static_cast<std::size_t>(value)]; }

  static void write(Writer& w, E value) { w.string(name_of(value)); }
  static std::size_t size_hint(E value, Writer::Layout, int) { return name_of(value).size() + 2; }
};

}  // namespace tq::api::json
