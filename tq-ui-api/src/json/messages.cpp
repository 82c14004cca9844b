/*
 * Builds the text of decoding error messages: descriptions of what was found (null, booleans,
 * integers, floats, strings, sequences, maps) and the sentences that set a found description
 * beside an expected one. The codecs and the text reader join these into messages of the shape
 * "invalid type: <found>, expected <expected>".
 */
#include "tq/api/json/messages.hpp"

#include <charconv>

#include "tq/api/json/float_format.hpp"

namespace tq::api::json {
namespace {

template <typename Int>
void append_int(std::string& out, Int value) {
  // 24 bytes hold any 64-bit integer in decimal, sign included, which needs at most 20 characters.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.append(buf, end);
}

std::string backquoted(std::string_view head, std::string_view body) {
  std::string out;
  // Two more bytes for the backquotes around body.
  out.reserve(head.size() + body.size() + 2);
  out.append(head).append(1, '`').append(body).append(1, '`');
  return out;
}

}  // namespace

std::string describe_null() { return "null"; }
std::string describe_bool(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

std::string describe_unsigned(std::uint64_t value) {
  std::string out = "integer `";
  append_int(out, value);
  return out += '`';
}

std::string describe_signed(std::int64_t value) {
  std::string out = "integer `";
  append_int(out, value);
  return out += '`';
}

std::string describe_float(double value) {
  std::string out = "floating point `";
  // Uses the shortest digits, NaN and infinities by name; e.g. 0.5 reads `0.5` and 1e20 reads
  // `1e20`, since exponents above 15 take exponent form.
  append_f64_description(out, value);
  return out += '`';
}

// The text as a quoted literal: quote, backslash and control characters escaped so the message
// stays on one line; everything else as it is.
std::string describe_string(std::string_view value) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "string \"";
  out.reserve(out.size() + value.size() + 1);
  // Bytes from 0x80 up pass unescaped, so multi-byte UTF-8 stays as it is.
  for (char ch : value) {
    auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\u{";
          if (byte >= 0x10) out += hex[byte >> 4];
          out += hex[byte & 0xF];
          out += '}';
        } else {
          out += ch;
        }
    }
  }
  return out += '"';
}

std::string describe_sequence() { return "sequence"; }
std::string describe_map() { return "map"; }

std::string invalid_type(std::string_view found, std::string_view expected) {
  std::string out = "invalid type: ";
  return out.append(found).append(", expected ").append(expected);
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  std::string out = "invalid value: ";
  return out.append(found).append(", expected ").append(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  std::string out = "invalid length ";
  append_int(out, length);
  return out.append(", expected ").append(expected);
}

std::string missing_field(std::string_view name) { return backquoted("missing field ", name); }
std::string duplicate_field(std::string_view name) { return backquoted("duplicate field ", name); }

std::string unknown_variant(std::string_view found, std::span<const std::string_view> names) {
  std::string out = backquoted("unknown variant ", found);
  out += ", expected ";
  // The expected part reads as English: no variants, one name, `a` or `b`, or one of `a`, `b`,
  // `c`.
  if (names.empty()) return out += "there are no variants";
  if (names.size() == 1) return out.append(1, '`').append(names[0]).append(1, '`');
  if (names.size() == 2) {
    return out.append(1, '`').append(names[0]).append("` or `").append(names[1]).append(1, '`');
  }
  out += "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) out += ", ";
    out.append(1, '`').append(names[i]).append(1, '`');
  }
  return out;
}

}  // namespace tq::api::json
