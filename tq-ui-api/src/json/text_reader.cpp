/*
 * Implements the text side of JSON decoding: a TextReader cursor (cur_ between begin_ and end_)
 * parses or skips scalars, strings, numbers and whole values, and records the first failure with
 * its position. Every fail method returns false and keeps only the first error, so callers just
 * pass false upward; line and column are worked out only when message() is asked for. A string
 * with no escape comes back as a view into the input, otherwise as a view of scratch_, which the
 * next escaped string overwrites.
 */
#include "tq/api/json/text_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

#include "tq/api/json/messages.hpp"
#include "tq/api/json/utf8.hpp"

namespace tq::api::json {
namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Skipped strings take their plain runs a byte at a time, through a table: they are mostly short,
// and for those the block scan costs more than it saves.
constexpr std::array<bool, 256> kEndsRun = [] {
  // The table holds ends_plain_run for every byte value, so skip_string pays one lookup per byte.
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = ends_plain_run(static_cast<unsigned char>(c));
  return table;
}();

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether a number that the float conversion found out of range is too large (rather than too
// small, which reads as zero): the sign of its decimal magnitude decides.
bool magnitude_is_large(const char* p, const char* end) {
  // Counts the decimal exponent of the first significant digit, up by one per integer digit after
  // it and down by one per leading fractional zero, then adds the written exponent. E.g. "1e400"
  // gives 1+400, large; "0.001e-400" gives -2-400, small.
  if (p != end && *p == '-') ++p;
  long long magnitude = 0;
  bool significant = false;
  for (; p != end && is_digit(*p); ++p) {
    if (*p != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      if (significant) continue;
      if (*p != '0') {
        significant = true;
      } else {
        --magnitude;
      }
    }
  }
  long long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Capping at 10^12 keeps a very long exponent from overflowing long long.
    for (; p != end && is_digit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

std::string_view syntax_text(Syntax code) {
  switch (code) {
    case Syntax::EofWhileParsingValue: return "EOF while parsing a value";
    case Syntax::EofWhileParsingObject: return "EOF while parsing an object";
    case Syntax::EofWhileParsingList: return "EOF while parsing a list";
    case Syntax::EofWhileParsingString: return "EOF while parsing a string";
    case Syntax::ExpectedColon: return "expected `:`";
    case Syntax::ExpectedListCommaOrEnd: return "expected `,` or `]`";
    case Syntax::ExpectedObjectCommaOrEnd: return "expected `,` or `}`";
    case Syntax::ExpectedIdent: return "expected ident";
    case Syntax::ExpectedValue: return "expected value";
    case Syntax::KeyMustBeAString: return "key must be a string";
    case Syntax::TrailingComma: return "trailing comma";
    case Syntax::TrailingCharacters: return "trailing characters";
    case Syntax::InvalidNumber: return "invalid number";
    case Syntax::NumberOutOfRange: return "number out of range";
    case Syntax::InvalidEscape: return "invalid escape";
    case Syntax::UnexpectedEndOfHexEscape: return "unexpected end of hex escape";
    case Syntax::LoneLeadingSurrogate: return "lone leading surrogate in hex escape";
    case Syntax::ControlCharacter: return "control character (\\u0000-\\u001F) found while parsing a string";
    case Syntax::InvalidUnicodeCodePoint: return "invalid unicode code point";
  }
  return {};
}

std::string Number::description() const {
  switch (kind) {
    case Kind::Unsigned: return describe_unsigned(unsigned_value);
    case Kind::Negative: return describe_signed(negative_value);
    case Kind::Float: break;
  }
  return describe_float(float_value);
}

// ---- failures ----

bool TextReader::fail_peeked(Syntax code) {
  if (!failed_) {
    failed_ = placed_ = true;
    error_ = syntax_text(code);
    // The peeked character is not yet consumed, so +1 places the error as if it were, matching
    // fail_here after an eat; the cap keeps an EOF failure at the input's end.
    error_at_ = std::min(offset() + 1, static_cast<std::size_t>(end_ - begin_));
  }
  return false;
}

bool TextReader::fail_here(Syntax code) { return fail_here(std::string(syntax_text(code))); }

bool TextReader::fail_here(std::string text) {
  if (!failed_) {
    failed_ = placed_ = true;
    error_ = std::move(text);
    error_at_ = offset();
  }
  return false;
}

bool TextReader::fail_unplaced(std::string text) {
  if (!failed_) {
    failed_ = true;
    // An unplaced error gets its position later from place_pending.
    placed_ = false;
    error_ = std::move(text);
  }
  return false;
}

bool TextReader::place_pending(char close) {
  if (failed_ && !placed_) {
    // If the next token is the given closing character it is eaten first, so the error sits just
    // past it; the call always returns false so callers can return it directly.
    if (peek_token() == static_cast<unsigned char>(close)) eat();
    placed_ = true;
    error_at_ = offset();
  }
  return false;
}

std::string TextReader::message() const {
  // An error never placed takes the reader's current offset as its position.
  const std::size_t at = placed_ ? error_at_ : offset();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (const char* p = begin_; (p = static_cast<const char*>(std::memchr(p, '\n', begin_ + at - p)));) {
    ++line;
    ++p;
    line_start = static_cast<std::size_t>(p - begin_);
  }
  char buf[24];
  std::string out = error_;
  out += " at line ";
  out.append(buf, std::to_chars(buf, buf + sizeof buf, line).ptr);
  out += " column ";
  out.append(buf, std::to_chars(buf, buf + sizeof buf, at - line_start).ptr);
  return out;
}

// ---- scalars ----

bool TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    // The first letter was eaten by the caller, so "nul" at the end fails as EOF and "nulx" as
    // expected ident.
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingValue);
    if (*cur_++ != expected) return fail_here(Syntax::ExpectedIdent);
  }
  return true;
}

bool TextReader::fail_colon() {
  return fail_peeked(peek_token() == kEnd ? Syntax::EofWhileParsingObject : Syntax::ExpectedColon);
}

bool TextReader::parse_end() {
  // Anything but the end of input after the value fails as trailing characters.
  if (peek_token() != kEnd) return fail_peeked(Syntax::TrailingCharacters);
  return true;
}

bool TextReader::next_item(bool& first, bool& more, int close, Syntax eof, Syntax expected_comma_or_end) {
  int c = peek_token();
  more = false;
  if (c == close) return true;
  if (c == kEnd) return fail_peeked(eof);
  // The first item takes no comma; later ones need one, and a comma followed by the close fails as
  // a trailing comma, e.g. [1,].
  if (first) {
    first = false;
  } else if (c == ',') {
    eat();
    c = peek_token();
    if (c == close) return fail_peeked(Syntax::TrailingComma);
    if (c == kEnd) return fail_peeked(Syntax::EofWhileParsingValue);
  } else {
    return fail_peeked(expected_comma_or_end);
  }
  more = true;
  return true;
}

bool TextReader::next_key_rest(bool& first, bool& more) {
  if (!next_item(first, more, '}', Syntax::EofWhileParsingObject, Syntax::ExpectedObjectCommaOrEnd)) return false;
  if (!more) return true;
  // Each key must open with a quote, which is eaten so the caller reads the key's text next.
  if (peek_token() != '"') {
    more = false;
    return fail_peeked(Syntax::KeyMustBeAString);
  }
  eat();
  return true;
}

bool TextReader::scan_number(bool& is_float) {
  is_float = false;
  // Only finds the number's end and whether it is a float, checking the grammar on the way: "01"
  // fails at the 1, "1." and "1e" fail for lack of digits.
  if (*cur_ == '-') ++cur_;
  if (cur_ == end_) return fail_here(Syntax::EofWhileParsingValue);
  const char first = *cur_++;
  if (first == '0') {
    if (is_digit(peek())) return fail_peeked(Syntax::InvalidNumber);
  } else if (is_digit(first)) {
    while (is_digit(peek())) ++cur_;
  } else {
    return fail_here(Syntax::InvalidNumber);
  }
  if (peek() == '.') {
    ++cur_;
    if (!is_digit(peek())) {
      return fail_peeked(cur_ == end_ ? Syntax::EofWhileParsingValue : Syntax::InvalidNumber);
    }
    while (is_digit(peek())) ++cur_;
    is_float = true;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++cur_;
    if (peek() == '+' || peek() == '-') ++cur_;
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingValue);
    if (!is_digit(*cur_++)) return fail_here(Syntax::InvalidNumber);
    while (is_digit(peek())) ++cur_;
    is_float = true;
  }
  return true;
}

bool TextReader::parse_number(Number& out) {
  // The usual number, a non-negative integer of up to 19 digits without a leading zero, is
  // summed in the one pass that finds its end; anything else takes the general way below.
  if (*cur_ >= '1' && *cur_ <= '9') {
    const char* p = cur_;
    const char* limit = p + std::min<std::ptrdiff_t>(end_ - p, 19);
    std::uint64_t value = 0;
    for (; p != limit && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    // Done only if the byte after the digits cannot continue the number: "123," yields 123, while
    // "12.5" or a 20-digit run leave cur_ where it was for the general path.
    if (p == end_ || (!is_digit(*p) && *p != '.' && *p != 'e' && *p != 'E')) {
      cur_ = p;
      out.kind = Number::Kind::Unsigned;
      out.unsigned_value = value;
      return true;
    }
  }
  const char* start = cur_;
  bool is_float = false;
  if (!scan_number(is_float)) return false;
  const bool negative = *start == '-';
  if (!is_float) {
    // Up to 19 digits cannot overflow 64 bits and are summed here; longer ones are left to from_chars.
    const char* digits = start + (negative ? 1 : 0);
    std::uint64_t value = 0;
    auto ec = std::errc();
    const char* ptr = cur_;
    if (cur_ - digits <= 19) {
      for (const char* p = digits; p != cur_; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    } else {
      const auto result = std::from_chars(digits, cur_, value);
      ptr = result.ptr;
      ec = result.ec;
    }
    // from_chars may stop early or overflow on 20 or more digits; such integers fall through to
    // the float path.
    if (ec == std::errc() && ptr == cur_) {
      if (!negative) {
        out.kind = Number::Kind::Unsigned;
        out.unsigned_value = value;
        return true;
      }
      // -0 becomes the float -0.0, since the integer kinds have no negative zero.
      if (value == 0) {
        out.kind = Number::Kind::Float;
        out.float_value = -0.0;
        return true;
      }
      // Magnitudes up to 2^63 fit int64; 0 - value wraps in unsigned arithmetic, e.g. 2^63 gives
      // the int64 minimum. Larger ones become a float.
      if (value <= (std::uint64_t{1} << 63)) {
        out.kind = Number::Kind::Negative;
        out.negative_value = static_cast<std::int64_t>(0 - value);
        return true;
      }
    }
  }
  // A fraction, an exponent, or an integer beyond 64 bits: the nearest 64-bit float.
  double value = 0;
  auto [ptr, ec] = std::from_chars(start, cur_, value);
  // Out of range covers overflow and underflow alike; magnitude_is_large tells them apart, so
  // 1e400 fails and 1e-400 reads as a zero with the number's sign.
  if (ec == std::errc::result_out_of_range) {
    if (magnitude_is_large(start, cur_)) return fail_here(Syntax::NumberOutOfRange);
    value = negative ? -0.0 : 0.0;
  }
  out.kind = Number::Kind::Float;
  out.float_value = value;
  return true;
}

// ---- strings ----

// Moves over the well-formed UTF-8 sequence at cur_; where none starts, over its first byte only,
// and fails.
bool TextReader::skip_utf8_sequence() {
  const std::size_t length = utf8_sequence_length(reinterpret_cast<const unsigned char*>(cur_),
                                                   reinterpret_cast<const unsigned char*>(end_));
  if (length == 0) {
    ++cur_;
    return false;
  }
  cur_ += length;
  return true;
}

bool TextReader::decode_hex(std::uint16_t& out) {
  // With fewer than four bytes left the cursor goes to the end, where the EOF error is placed.
  if (end_ - cur_ < 4) {
    cur_ = end_;
    return fail_here(Syntax::EofWhileParsingString);
  }
  unsigned value = 0;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(cur_[i]);
    valid = valid && digit >= 0;
    value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
  }
  cur_ += 4;
  if (!valid) return fail_here(Syntax::InvalidEscape);
  out = static_cast<std::uint16_t>(value);
  return true;
}

bool TextReader::parse_unicode_escape() {
  std::uint16_t first = 0;
  if (!decode_hex(first)) return false;
  // A trailing surrogate with no leading one before it is rejected under the LoneLeadingSurrogate
  // code.
  if (first >= 0xDC00 && first <= 0xDFFF) return fail_here(Syntax::LoneLeadingSurrogate);
  if (first < 0xD800 || first > 0xDBFF) {
    append_utf8(scratch_, first);
    return true;
  }
  // A leading surrogate: a trailing one must follow as a second escape.
  for (char expected : {'\\', 'u'}) {
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingString);
    if (*cur_++ != expected) return fail_here(Syntax::UnexpectedEndOfHexEscape);
  }
  std::uint16_t second = 0;
  if (!decode_hex(second)) return false;
  if (second < 0xDC00 || second > 0xDFFF) return fail_here(Syntax::LoneLeadingSurrogate);
  // The pair joins into one code point: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600.
  append_utf8(scratch_, 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00));
  return true;
}

bool TextReader::parse_escape() {
  if (cur_ == end_) return fail_here(Syntax::EofWhileParsingString);
  switch (*cur_++) {
    case '"': scratch_ += '"'; return true;
    case '\\': scratch_ += '\\'; return true;
    case '/': scratch_ += '/'; return true;
    case 'b': scratch_ += '\b'; return true;
    case 'f': scratch_ += '\f'; return true;
    case 'n': scratch_ += '\n'; return true;
    case 'r': scratch_ += '\r'; return true;
    case 't': scratch_ += '\t'; return true;
    case 'u': return parse_unicode_escape();
    default: return fail_here(Syntax::InvalidEscape);
  }
}

// From the first byte that ended the plain run; `start` is where the string's text began.
bool TextReader::parse_string_rest(const char* start, std::string_view& out) {
  bool copied = false;
  for (;;) {
    skip_plain_run(!utf8_checked_);
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingString);
    const auto c = static_cast<unsigned char>(*cur_);
    if (c == '"') {
      // Without an escape the view points into the input and nothing is copied; after one, it
      // views scratch_ and holds only until scratch_ next changes.
      if (copied) {
        scratch_.append(start, cur_);
        out = scratch_;
      } else {
        out = std::string_view(start, static_cast<std::size_t>(cur_ - start));
      }
      ++cur_;
      return true;
    }
    if (c == '\\') {
      if (!copied) {
        scratch_.clear();
        copied = true;
      }
      // The plain text before the backslash goes in ahead of the escape's decoded form; start then
      // moves past the escape.
      scratch_.append(start, cur_);
      ++cur_;
      if (!parse_escape()) return false;
      start = cur_;
    } else if (c < 0x20) {
      // The control byte is consumed so the error lands on its column.
      ++cur_;
      return fail_here(Syntax::ControlCharacter);
    } else if (!skip_utf8_run()) {
      return fail_here(Syntax::InvalidUnicodeCodePoint);
    }
  }
}

// At a byte from 0x80 up in text not known to be UTF-8: the rest of the plain run is checked at
// once and passed. A run that is not UTF-8 is stepped through to the sequence that fails, which
// is where the failure is placed.
bool TextReader::skip_utf8_run() {
  if (const char* run_end = utf8_run_end(cur_, end_)) {
    cur_ = run_end;
    return true;
  }
  // The failing sequence lies within the run (a well-formed one holds no byte that ends it); the
  // walk stops at the run's end all the same.
  const char* const run_end = plain_run_end(cur_, end_, false);
  // ASCII bytes pass one at a time; the first bad multi-byte sequence stops the walk with cur_
  // just past its first byte.
  while (cur_ < run_end) {
    if (static_cast<unsigned char>(*cur_) < 0x80) {
      ++cur_;
    } else if (!skip_utf8_sequence()) {
      return false;
    }
  }
  return true;
}

// Skipped strings are checked for their grammar only; what their escapes stand for is never needed.
bool TextReader::skip_string() {
  for (;;) {
    while (cur_ != end_ && !kEndsRun[static_cast<unsigned char>(*cur_)]) ++cur_;
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingString);
    const char c = *cur_++;
    if (c == '"') return true;
    // Any run end that is neither quote nor backslash is reported as a control character.
    if (c != '\\') return fail_here(Syntax::ControlCharacter);
    if (cur_ == end_) return fail_here(Syntax::EofWhileParsingString);
    switch (*cur_++) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u': {
        std::uint16_t ignored = 0;
        if (!decode_hex(ignored)) return false;
        break;
      }
      default: return fail_here(Syntax::InvalidEscape);
    }
  }
}

// ---- skipping ----

bool TextReader::skip_key() {
  const int c = peek_token();
  if (c != '"') return fail_peeked(c == kEnd ? Syntax::EofWhileParsingObject : Syntax::KeyMustBeAString);
  eat();
  return skip_string() && parse_colon();
}

// An explicit stack of open brackets keeps the native stack flat however deep the value nests.
bool TextReader::skip_value() {
  skipped_ = true;
  // stack_ holds '[' or '{' per open bracket, innermost last; clearing it starts each call at
  // depth zero.
  stack_.clear();
  for (;;) {
    const int c = peek_token();
    switch (c) {
      case 'n': eat(); if (!parse_ident("ull")) return false; break;
      case 't': eat(); if (!parse_ident("rue")) return false; break;
      case 'f': eat(); if (!parse_ident("alse")) return false; break;
      case '"': eat(); if (!skip_string()) return false; break;
      case '[': {
        eat();
        const int next = peek_token();
        // Empty [] and {} end at once and are never pushed, so a frame exists only while a value
        // is still to come.
        if (next == ']') {
          eat();
          break;
        }
        if (next == kEnd) return fail_peeked(Syntax::EofWhileParsingList);
        stack_.push_back('[');
        continue;
      }
      case '{': {
        eat();
        if (peek_token() == '}') {
          eat();
          break;
        }
        stack_.push_back('{');
        if (!skip_key()) return false;
        continue;
      }
      case kEnd: return fail_peeked(Syntax::EofWhileParsingValue);
      default: {
        if (c != '-' && !is_digit(c)) return fail_peeked(Syntax::ExpectedValue);
        bool is_float = false;
        if (!scan_number(is_float)) return false;
      }
    }
    // A value has ended: close what it ends, or go on to the next value.
    for (;;) {
      // The innermost frame decides: a comma leads to the next value (for an object, its key
      // first), a matching close pops and checks the next frame, anything else fails. E.g.
      // [1,{"a":2}] pops '{' and then '['.
      if (stack_.empty()) return true;
      const char frame = stack_.back();
      const int next = peek_token();
      if (next == ',') {
        eat();
        if (frame == '{' && !skip_key()) return false;
        break;
      }
      if (next == (frame == '[' ? ']' : '}')) {
        eat();
        stack_.pop_back();
        continue;
      }
      if (next == kEnd) {
        return fail_peeked(frame == '[' ? Syntax::EofWhileParsingList : Syntax::EofWhileParsingObject);
      }
      return fail_peeked(frame == '[' ? Syntax::ExpectedListCommaOrEnd : Syntax::ExpectedObjectCommaOrEnd);
    }
  }
}

bool TextReader::fail_invalid_type(std::string_view expected) {
  std::string found;
  // Scalars are consumed whole so they can be described and the error placed after them;
  // containers are only named.
  switch (const int c = peek()) {
    case 'n': eat(); if (!parse_ident("ull")) return false; found = describe_null(); break;
    case 't': eat(); if (!parse_ident("rue")) return false; found = describe_bool(true); break;
    case 'f': eat(); if (!parse_ident("alse")) return false; found = describe_bool(false); break;
    case '"': {
      eat();
      std::string_view text;
      if (!parse_string(text)) return false;
      found = describe_string(text);
      break;
    }
    case '[': found = describe_sequence(); break;
    case '{': found = describe_map(); break;
    default: {
      if (c != '-' && !is_digit(c)) return fail_peeked(Syntax::ExpectedValue);
      Number number;
      if (!parse_number(number)) return false;
      found = number.description();
    }
  }
  // E.g. 42 where a string was wanted gives "invalid type: integer `42`, expected a string".
  return fail_here(invalid_type(found, expected));
}

}  // namespace tq::api::json
