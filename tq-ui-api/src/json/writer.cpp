#include "tq/api/json/writer.hpp"

#include <charconv>
#include <cmath>

#include "tq/api/json/float_format.hpp"

namespace tq::api::json {

void append_quoted(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
  }
  out.append(text, run);
  out += '"';
}

Writer::Writer(Layout layout) : layout_(layout) { out_.reserve(128); }

void Writer::new_line(int depth) {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void Writer::separate() {
  const std::uint64_t bit = std::uint64_t{1} << (depth_ - 1);
  if (has_items_ & bit) out_ += ',';
  has_items_ |= bit;
  if (layout_ == Layout::Pretty) new_line(depth_);
}

void Writer::open(char bracket) {
  out_ += bracket;
  ++depth_;
  has_items_ &= ~(std::uint64_t{1} << (depth_ - 1));
}

void Writer::close(char bracket) {
  const bool had_items = (has_items_ >> (depth_ - 1)) & 1;
  --depth_;
  if (had_items && layout_ == Layout::Pretty) new_line(depth_);
  out_ += bracket;
}

void Writer::key(std::string_view name) {
  separate();
  append_quoted(out_, name);
  out_ += layout_ == Layout::Pretty ? ": " : ":";
}

void Writer::element() { separate(); }

void Writer::unsigned_integer(std::uint64_t value) {
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void Writer::f32(float value) {
  if (!std::isfinite(value)) {
    null();
    return;
  }
  append_f32(out_, value);
}

void Writer::fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

}  // namespace tq::api::json
