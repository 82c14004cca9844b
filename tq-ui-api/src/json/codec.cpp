/*
 * Reads scalar JSON values into C++ types from two sources, a streaming TextReader over text and
 * an already parsed Value, and writes filesystem paths. Both sources run the same number checks
 * (to_u64, to_u32, to_f32), so a rejected number gets the same invalid-type or invalid-value
 * message either way. Each read returns false on failure; the text reader keeps the error itself,
 * while the Value path writes it to the caller's error string.
 */
#include "tq/api/json/codec.hpp"

#include <cmath>
#include <limits>

#include "tq/api/json/utf8.hpp"
#include "tq/platform/path_text.hpp"

namespace tq::api::json {
namespace {

using Kind = Number::Kind;

// Type names used as the expected part of error messages.
constexpr std::string_view kU64 = "u64";
constexpr std::string_view kU32 = "u32";
constexpr std::string_view kF32 = "f32";

// Half a unit in the last place above the largest float: from here on a double rounds to infinity.
constexpr double kF32Overflow = 0x1.ffffffp+127;

bool starts_number(int c) { return c == '-' || (c >= '0' && c <= '9'); }

// The checks shared by both sources, on a number already read; nullopt when accepted.
std::optional<std::string> to_u64(const Number& n, std::uint64_t& out) {
  switch (n.kind) {
    case Kind::Unsigned: out = n.unsigned_value; return std::nullopt;
    // A negative integer is the right type with the wrong value, so it is an invalid value; a
    // float falls through to an invalid type.
    case Kind::Negative: return invalid_value(n.description(), kU64);
    case Kind::Float: break;
  }
  return invalid_type(n.description(), kU64);
}

std::optional<std::string> to_u32(const Number& n, std::uint32_t& out) {
  switch (n.kind) {
    case Kind::Unsigned:
      // Values that fit the unsigned kind but not 32 bits fail as invalid values, e.g. 4294967296.
      if (n.unsigned_value > std::numeric_limits<std::uint32_t>::max()) return invalid_value(n.description(), kU32);
      out = static_cast<std::uint32_t>(n.unsigned_value);
      return std::nullopt;
    case Kind::Negative: return invalid_value(n.description(), kU32);
    case Kind::Float: break;
  }
  return invalid_type(n.description(), kU32);
}

std::optional<std::string> to_f32(const Number& n, float& out) {
  switch (n.kind) {
    // Integers of any size convert to float, rounding as needed; only the float kind is
    // range-checked.
    case Kind::Unsigned: out = static_cast<float>(n.unsigned_value); return std::nullopt;
    case Kind::Negative: out = static_cast<float>(n.negative_value); return std::nullopt;
    case Kind::Float: break;
  }
  // NaN and magnitudes from kF32Overflow up would become NaN or infinity as a float; e.g. 1e39
  // fails, while 3.4028235e38 rounds to the largest float.
  if (std::isnan(n.float_value) || std::fabs(n.float_value) >= kF32Overflow) {
    return invalid_value(n.description(), kF32);
  }
  out = static_cast<float>(n.float_value);
  return std::nullopt;
}

template <typename T, typename Convert>
bool read_number(TextReader& r, T& out, std::string_view expected, Convert convert) {
  const int c = r.peek_token();
  if (!starts_number(c)) {
    // At the end of input this is EOF while parsing a value; any other non-number goes to
    // fail_invalid_type, which consumes and names what was found.
    return c == TextReader::kEnd ? r.fail_peeked(Syntax::EofWhileParsingValue) : r.fail_invalid_type(expected);
  }
  Number n;
  if (!r.parse_number(n)) return false;
  // The check's message is placed at the current offset, just past the number.
  if (auto message = convert(n, out)) return r.fail_here(std::move(*message));
  return true;
}

template <typename T, typename Convert>
bool read_number(Value v, T& out, std::string& error, std::string_view expected, Convert convert) {
  if (!v.is_number()) {
    error = invalid_type(describe(v), expected);
    return false;
  }
  if (auto message = convert(v.number(), out)) {
    error = std::move(*message);
    return false;
  }
  return true;
}

}  // namespace

std::string describe(Value value) {
  switch (value.kind()) {
    case ValueKind::Null: return describe_null();
    case ValueKind::Boolean: return describe_bool(value.boolean());
    case ValueKind::Unsigned:
    case ValueKind::Signed:
    case ValueKind::Float: return value.number().description();
    case ValueKind::String: return describe_string(value.string());
    case ValueKind::Array: return describe_sequence();
    case ValueKind::Object: return describe_map();
  }
  // Reached only for a kind outside the enumerators.
  return describe_null();
}

bool Codec<std::string>::read(TextReader& r, std::string& out) {
  const int c = r.peek_token();
  if (c != '"') {
    return c == TextReader::kEnd ? r.fail_peeked(Syntax::EofWhileParsingValue) : r.fail_invalid_type("a string");
  }
  r.eat();
  std::string_view text;
  if (!r.parse_string(text)) return false;
  // Built once in place and moved in: assign() on the (usually empty) string goes through the
  // general replace, with its overlap checks.
  out = std::string(text);
  return true;
}

bool Codec<std::string>::read(Value v, std::string& out, std::string& error) {
  if (!v.is_string()) {
    error = invalid_type(describe(v), "a string");
    return false;
  }
  out.assign(v.string());
  return true;
}

bool Codec<bool>::read(TextReader& r, bool& out) {
  const int c = r.peek_token();
  if (c == 't' || c == 'f') {
    r.eat();
    // Only the first letter is peeked and eaten; parse_ident then requires the rest, so "tru"
    // fails as an expected ident, or as EOF at the end of input.
    out = c == 't';
    return r.parse_ident(out ? std::string_view("rue") : std::string_view("alse"));
  }
  return c == TextReader::kEnd ? r.fail_peeked(Syntax::EofWhileParsingValue) : r.fail_invalid_type("a boolean");
}

bool Codec<bool>::read(Value v, bool& out, std::string& error) {
  if (!v.is_boolean()) {
    error = invalid_type(describe(v), "a boolean");
    return false;
  }
  out = v.boolean();
  return true;
}

bool Codec<std::uint64_t>::read(TextReader& r, std::uint64_t& out) { return read_number(r, out, kU64, to_u64); }
bool Codec<std::uint64_t>::read(Value v, std::uint64_t& out, std::string& error) {
  return read_number(v, out, error, kU64, to_u64);
}

bool Codec<std::uint32_t>::read(TextReader& r, std::uint32_t& out) { return read_number(r, out, kU32, to_u32); }
bool Codec<std::uint32_t>::read(Value v, std::uint32_t& out, std::string& error) {
  return read_number(v, out, error, kU32, to_u32);
}

bool Codec<float>::read(TextReader& r, float& out) { return read_number(r, out, kF32, to_f32); }
bool Codec<float>::read(Value v, float& out, std::string& error) {
  return read_number(v, out, error, kF32, to_f32);
}

void Codec<std::filesystem::path>::write(Writer& w, const std::filesystem::path& value) {
  // A path is written as its UTF-8 text; one whose text is not valid UTF-8 marks the writer failed
  // and writes nothing.
  const std::string text = platform::path_to_utf8(value);
  if (!is_valid_utf8(text)) {
    w.fail("path contains invalid UTF-8 characters");
    return;
  }
  w.string(text);
}

}  // namespace tq::api::json
