#include "tq/api/json/writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "tq/api/json/float_format.hpp"

namespace tq::api::json {
namespace {

// For each byte: 0 when it is written as it is, else the letter of its short escape, or 'u' for
// the six-character form. The bytes that end a plain run are escaped, and only those.
constexpr std::array<char, 256> kEscape = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (ends_plain_run(static_cast<unsigned char>(c))) table[c] = 'u';
  }
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

// Writes the escape of byte `c` at `out` and returns its end; at most six bytes.
char* put_escape(char* out, unsigned char c) {
  static constexpr char hex[] = "0123456789abcdef";
  const char letter = kEscape[c];
  *out++ = '\\';
  if (letter != 'u') {
    *out++ = letter;
    return out;
  }
  *out++ = 'u';
  *out++ = '0';
  *out++ = '0';
  *out++ = hex[c >> 4];
  *out++ = hex[c & 0xF];
  return out;
}

// Copies `text` quoted to `out`, which has room for 2 + 6 * size bytes; returns the end.
char* put_quoted(char* out, std::string_view text) {
  *out++ = '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (kEscape[c] == 0) {
      *out++ = ch;
    } else {
      out = put_escape(out, c);
    }
  }
  *out++ = '"';
  return out;
}

// Bytes that a quoted copy of `text` may need: exact unless it holds escapes.
std::size_t quoted_room(std::string_view text) {
  std::size_t escapes = 0;
  for (const char ch : text) escapes += kEscape[static_cast<unsigned char>(ch)] != 0;
  return text.size() + 2 + escapes * 5;
}

}  // namespace

void append_quoted(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize_and_overwrite(at + quoted_room(text), [&](char* data, std::size_t) {
    return static_cast<std::size_t>(put_quoted(data + at, text) - data);
  });
}

Writer::Writer(Layout layout, std::size_t size_hint, std::string storage) : out_(std::move(storage)), layout_(layout) {
  out_.clear();
  grow(std::max<std::size_t>(size_hint, 16));
}

// The new room is not cleared: nothing past cur_ is ever read.
void Writer::grow(std::size_t n) {
  const std::size_t used = cur_ ? static_cast<std::size_t>(cur_ - out_.data()) : 0;
  const std::size_t size = std::max(out_.size() * 2, used + n + kSlack);
  out_.resize_and_overwrite(size, [](char*, std::size_t count) { return count; });
  cur_ = out_.data() + used;
  end_ = out_.data() + out_.size() - kSlack;
}

std::string Writer::take() {
  out_.resize(static_cast<std::size_t>(cur_ - out_.data()));
  cur_ = end_ = nullptr;
  return std::move(out_);
}

// The plain copy made room for the text as it stands and its quotes; an escape makes room for
// itself and the rest.
void Writer::string_escaped(std::string_view text, std::size_t i, char* out) {
  out += i;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (kEscape[c] == 0) {
      *out++ = text[i];
      continue;
    }
    cur_ = out;
    out = put_escape(room(6 + (text.size() - i - 1) + 1), c);
  }
  *out++ = '"';
  cur_ = out;
}

// Deeper than the line the writer keeps.
char* Writer::put_deep_line(char* out, std::size_t size) {
  *out = '\n';
  std::memset(out + 1, ' ', size - 1);
  return out + size;
}

void Writer::key(std::string_view name) {
  separate();
  string(name);
  put(layout_ == Layout::Pretty ? std::string_view(": ") : std::string_view(":"));
}

void Writer::unsigned_integer(std::uint64_t value) {
  char* out = room(20);
  cur_ = std::to_chars(out, out + 20, value).ptr;
}

void Writer::f32(float value) {
  if (!std::isfinite(value)) {
    null();
    return;
  }
  std::string text;  // short enough to stay inside the string object
  append_f32(text, value);
  put(text);
}

void Writer::fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

}  // namespace tq::api::json
