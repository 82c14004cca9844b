#pragma once
// A byte reader over JSON text that knows the grammar. It keeps only an offset while reading;
// line and column are worked out when a message is built. Every operation returns false after
// recording the first failure, so callers simply pass the false on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tq/api/json/string_scan.hpp"
#include "tq/api/json/utf8.hpp"

namespace tq::api::json {

enum class Syntax {
  EofWhileParsingValue,
  EofWhileParsingObject,
  EofWhileParsingList,
  EofWhileParsingString,
  ExpectedColon,
  ExpectedListCommaOrEnd,
  ExpectedObjectCommaOrEnd,
  ExpectedIdent,
  ExpectedValue,
  KeyMustBeAString,
  TrailingComma,
  TrailingCharacters,
  InvalidNumber,
  NumberOutOfRange,
  InvalidEscape,
  UnexpectedEndOfHexEscape,
  LoneLeadingSurrogate,
  ControlCharacter,
  InvalidUnicodeCodePoint,
};

[[nodiscard]] std::string_view syntax_text(Syntax code);

// A number as the grammar classifies it: without fraction or exponent and within 64 bits it is
// an integer (unsigned, or negative below zero); anything else is a 64-bit float ("-0" too).
struct Number {
  enum class Kind { Unsigned, Negative, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t unsigned_value = 0;
  std::int64_t negative_value = 0;
  double float_value = 0;

  [[nodiscard]] std::string description() const;
};

class TextReader {
 public:
  static constexpr int kEnd = -1;

  // Text marked Checked is known to be UTF-8 (the whole-file read checks every file), so the bytes
  // of read strings are not checked a second time.
  explicit TextReader(std::string_view text, Utf8Text utf8 = Utf8Text::Unchecked)
      : begin_(text.data()), cur_(text.data()), end_(text.data() + text.size()), utf8_checked_(utf8 == Utf8Text::Checked) {}

  [[nodiscard]] int peek() const { return cur_ != end_ ? static_cast<unsigned char>(*cur_) : kEnd; }
  // Skips white space (space, tab, line feed, carriage return) and peeks.
  // Steps cur_ itself: a local pointer (see skip_plain_run) read pretty text faster here but
  // skipped compact text 10-15 % slower.
  [[nodiscard]] int peek_token() {
    while (cur_ != end_ && (*cur_ == ' ' || *cur_ == '\n' || *cur_ == '\t' || *cur_ == '\r')) ++cur_;
    return peek();
  }
  void eat() { ++cur_; }
  // Where reading has got to, and how many bytes of text are left.
  [[nodiscard]] const char* position() const { return cur_; }
  [[nodiscard]] std::size_t bytes_left() const { return static_cast<std::size_t>(end_ - cur_); }

  // After the opening quote. The view points into the text or into a scratch buffer that the
  // next string read reuses. A string without escapes is read here; the rest out of line.
  bool parse_string(std::string_view& out) {
    const char* start = cur_;
    skip_plain_run(!utf8_checked_);
    if (cur_ != end_ && *cur_ == '"') [[likely]] {
      out = std::string_view(start, static_cast<std::size_t>(cur_ - start));
      ++cur_;
      return true;
    }
    return parse_string_rest(start, out);
  }
  // For a caller that reads a known shape by itself from position() up to text_end() (by the
  // grammar's rules, failing nothing): whether strings there still need their UTF-8 checked, and
  // the move past what it read.
  [[nodiscard]] const char* text_end() const { return end_; }
  [[nodiscard]] bool utf8_checked() const { return utf8_checked_; }
  void move_to(const char* at) { cur_ = at; }
  // After a key's opening quote: whether the key is `name` (a plain name: no quote, backslash or
  // control character in it), which is then taken with its closing quote. Compared in place, so
  // the key the reader expects is not scanned first; otherwise nothing is taken.
  bool take_name(std::string_view name) {
    if (static_cast<std::size_t>(end_ - cur_) <= name.size() || std::memcmp(cur_, name.data(), name.size()) != 0 ||
        cur_[name.size()] != '"') {
      return false;
    }
    cur_ += name.size() + 1;
    return true;
  }
  // At '-' or a digit.
  bool parse_number(Number& out);
  // After the first letter of true, false or null; `rest` is what must follow.
  bool parse_ident(std::string_view rest);
  // The colon after an object key.
  bool parse_colon() {
    if (peek_token() == ':') {
      eat();
      return true;
    }
    return fail_colon();
  }
  // Reads one value of any shape and nesting to its end without recursion. Its strings are
  // checked for their grammar only, not for UTF-8.
  bool skip_value();
  // Whether a value was skipped: in text not known to be UTF-8, all bytes but those of skipped
  // strings have then been checked, once the whole text has been read.
  [[nodiscard]] bool skipped_a_value() const { return skipped_; }
  // Only white space may follow.
  bool parse_end();

  // Inside an array: moves over the comma between elements; `more` tells whether an element
  // follows (false with the closing bracket peeked, not consumed). The usual case is taken here,
  // everything else (the end, and every failure) out of line from the same place.
  bool next_element(bool& first, bool& more) {
    const int c = peek_token();
    if (first ? c != ']' && c != kEnd : c == ',' && follows_after_comma(']')) {
      first = false;
      more = true;
      return true;
    }
    return next_item(first, more, ']', Syntax::EofWhileParsingList, Syntax::ExpectedListCommaOrEnd);
  }
  // Inside an object: the same for members; when `more`, the key's opening quote is consumed.
  bool next_key(bool& first, bool& more) {
    const int c = peek_token();
    const char* at = cur_;
    if (first ? c == '"' : c == ',' && follows_after_comma('}') && *cur_ == '"') {
      first = false;
      more = true;
      eat();
      return true;
    }
    cur_ = at;
    return next_key_rest(first, more);
  }

  // The peeked value is not the kind the caller wanted: reads it (when it is a scalar) and fails
  // with "invalid type: <found>, expected <expected>", or with a syntax error inside it.
  bool fail_invalid_type(std::string_view expected);

  // Syntax failure that counts the character just peeked.
  bool fail_peeked(Syntax code);
  // Syntax or record failure placed after the last character read.
  bool fail_here(Syntax code);
  bool fail_here(std::string text);
  // Record failure (missing or duplicate field, short array) that is placed when the enclosing
  // record's closing bracket has been looked at; see place_pending.
  bool fail_unplaced(std::string text);
  // Places an unplaced failure: skips white space, consumes the closing `close` if it stands
  // there, and fixes the position. Returns false.
  bool place_pending(char close);

  [[nodiscard]] bool failed() const { return failed_; }
  // "<text> at line L column C".
  [[nodiscard]] std::string message() const;

 private:
  // The comma rules both containers share, up to their closing bracket `close`.
  bool next_item(bool& first, bool& more, int close, Syntax eof, Syntax expected_comma_or_end);
  bool next_key_rest(bool& first, bool& more);
  bool fail_colon();
  // At a comma: moves past it and the white space after, when something other than `close` or
  // the end follows; otherwise stays at the comma, for the rules out of line.
  bool follows_after_comma(int close) {
    const char* comma = cur_;
    eat();
    const int next = peek_token();
    if (next != close && next != kEnd) return true;
    cur_ = comma;
    return false;
  }
  bool scan_number(bool& is_float);
  // Moves to the end of the plain run (see plain_run_end). A local pointer does the stepping: a
  // char read may alias the reader's members, so stepping cur_ would store it back on every step.
  void skip_plain_run(bool stop_at_non_ascii) { cur_ = plain_run_end(cur_, end_, stop_at_non_ascii); }
  bool parse_string_rest(const char* start, std::string_view& out);
  bool parse_escape();
  bool parse_unicode_escape();
  bool decode_hex(std::uint16_t& out);
  bool skip_string();
  bool skip_key();
  bool skip_utf8_sequence();
  bool skip_utf8_run();
  [[nodiscard]] std::size_t offset() const { return static_cast<std::size_t>(cur_ - begin_); }

  const char* begin_;
  const char* cur_;
  const char* end_;
  std::string scratch_;
  std::vector<char> stack_;  // open brackets while skipping
  std::string error_;
  std::size_t error_at_ = 0;
  bool utf8_checked_ = false;
  bool skipped_ = false;
  bool failed_ = false;
  bool placed_ = false;
};

}  // namespace tq::api::json
