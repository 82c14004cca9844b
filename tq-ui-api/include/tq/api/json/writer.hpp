#pragma once
// Writes JSON text straight into one buffer, compact or indented by two spaces. Containers are
// opened and closed by the caller; the writer places commas, line feeds and indentation, and
// writes "[]" / "{}" for empty ones. The buffer is sized once from the caller's estimate of the
// text's length (see the codecs' size_hint), so a large text is neither copied nor re-faulted
// while it grows; a short estimate only costs a regrowth.
//
// The calls a record makes per member are inline: a large text is millions of them, and each
// piece is a few bytes, copied as whole words rather than through memcpy calls.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tq/api/json/string_scan.hpp"

namespace tq::api::json {

// Appends `text` as a JSON string: quote and backslash escaped with a backslash, the short escapes
// for backspace, tab, line feed, form feed and carriage return, \u00xx (lower-case hex) for the
// other control characters, every other byte unchanged.
void append_quoted(std::string& out, std::string_view text);

// A field table's key as a record writes it: the quoted name, the colon and the space of the
// indented layout (the compact layout leaves the space off). Kept in a fixed block so that it is
// copied in whole 16-byte pieces.
struct MemberKey {
  static constexpr std::size_t kMaxName = 60;
  std::array<char, kMaxName + 4> text{};
  std::size_t size = 0;

  // Only names that need no escapes and fit the block; anything else does not compile.
  consteval explicit MemberKey(std::string_view name) : size(name.size() + 4) {
    if (name.size() > kMaxName) throw "field name too long";
    std::size_t at = 0;
    text[at++] = '"';
    for (const char c : name) {
      if (ends_plain_run(static_cast<unsigned char>(c))) throw "field name needs escapes";
      text[at++] = c;
    }
    text[at++] = '"';
    text[at++] = ':';
    text[at++] = ' ';
  }
};

class Writer {
 public:
  enum class Layout { Compact, Pretty };

  // `storage` lends its room: a caller that writes large texts again and again keeps one buffer.
  explicit Writer(Layout layout, std::size_t size_hint = 128, std::string storage = {});

  void begin_object() { open('{'); }
  void end_object() { close('{', '}'); }
  void begin_array() { open('['); }
  void end_array() { close('[', ']'); }
  // Starts an object member: separator, key and colon. The value follows.
  void key(std::string_view name);
  // Starts a record's member, `first` when it is the first of its record: the separator, the key
  // and the colon in one copy. The value follows.
  void member(const MemberKey& key, bool first) {
    const bool pretty = layout_ == Layout::Pretty;
    const std::size_t line = line_size();
    char* out = room(1 + line + key.size);
    if (!first) *out++ = ',';
    if (pretty) out = put_line(out, line);
    put_blocks(out, key.text.data(), key.size);
    cur_ = out + key.size - !pretty;
  }
  // Starts an array element; the value follows.
  void element() { separate(); }
  // For a codec that lays out a run of values itself: the layout and depth it writes at (1 inside
  // the outermost container), and text it laid out for the current place, separators and
  // indentation included, copied as it stands.
  [[nodiscard]] Layout layout() const { return layout_; }
  [[nodiscard]] int depth() const { return depth_; }
  void laid_out(std::string_view text) { put(text); }

  void string(std::string_view text) {
    const std::size_t n = text.size();
    const char* in = text.data();
    char* out = room(n + 2);
    *out++ = '"';
    // A plain string is copied in words; the last word is taken where the text ends, overlapping
    // the one before, so no byte loop is left (a text of 4 to 7 bytes: two overlapping halves).
    // A special byte goes to the escaping copy from the first word that holds it.
    if (n > 16) {
      std::size_t i = 0;
      for (; i + 8 < n; i += 8) {
        const std::uint64_t word = load_word(in + i);
        if (WordScan::run_end_high_bits(word) != 0) return string_escaped(text, i, out);
        std::memcpy(out + i, &word, 8);
      }
      const std::uint64_t last = load_word(in + n - 8);
      if (WordScan::run_end_high_bits(last) != 0) return string_escaped(text, i, out);
      std::memcpy(out + n - 8, &last, 8);
    } else if (n >= 8) {
      const std::uint64_t head = load_word(in);
      const std::uint64_t tail = load_word(in + n - 8);
      if ((WordScan::run_end_high_bits(head) | WordScan::run_end_high_bits(tail)) != 0) {
        return string_escaped(text, 0, out);
      }
      std::memcpy(out, &head, 8);
      std::memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4) {
      std::uint32_t head;
      std::uint32_t tail;
      std::memcpy(&head, in, 4);
      std::memcpy(&tail, in + n - 4, 4);
      if (WordScan::run_end_high_bits(head | std::uint64_t{tail} << 32) != 0) return string_escaped(text, 0, out);
      std::memcpy(out, &head, 4);
      std::memcpy(out + n - 4, &tail, 4);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if (ends_plain_run(static_cast<unsigned char>(in[i]))) return string_escaped(text, i, out);
        out[i] = in[i];
      }
    }
    out[n] = '"';
    cur_ = out + n + 1;
  }
  void boolean(bool value) { put(value ? std::string_view("true") : std::string_view("false")); }
  void unsigned_integer(std::uint64_t value);
  // The shortest round-trip form; a value that is not finite has no JSON form and is written null.
  void f32(float value);
  void null() { put("null"); }

  // A value that cannot be written ends the text; the first message wins.
  void fail(std::string message);
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  [[nodiscard]] std::string take();

  // For the codecs' size_hint: what a member or element at `depth` (1 inside the outermost
  // container) costs besides its key and value (the comma, and when indented the line feed and
  // the indentation), and what a container's closing line costs.
  static constexpr std::size_t item_room(Layout layout, int depth) { return 1 + line_room(layout, depth); }
  static constexpr std::size_t close_room(Layout layout, int depth) { return 1 + line_room(layout, depth); }
  // The line feed and indentation that start a line at `depth` in the indented layout, else
  // nothing.
  static constexpr std::size_t line_room(Layout layout, int depth) {
    return layout == Layout::Pretty ? 1 + 2 * static_cast<std::size_t>(depth) : 0;
  }
  // That line itself, for a codec that lays out fixed text at a known depth (up to seven).
  static consteval std::string_view indented_line(int depth) {
    const std::size_t size = line_room(Layout::Pretty, depth);
    if (size > kLine.size()) throw "deeper than the writer's line";
    return std::string_view(kLine.data(), size);
  }

 private:
  // The buffer holds kSlack bytes past end_, so that a piece may be copied in whole 16-byte
  // blocks that run past its end; what runs over is written over by the next piece or cut off.
  static constexpr std::size_t kSlack = 16;
  // A line feed and the indentation of up to seven levels, deeper than any record nests.
  static constexpr std::array<char, 16> kLine = {'\n', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                 ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  // Room for `n` more bytes at cur_ (and the slack after them).
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) grow(n);
    return cur_;
  }
  void grow(std::size_t n);
  void put(char c) { *room(1) = c, ++cur_; }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    cur_ += text.size();
  }
  // Copies `size` bytes of `from`, which is readable to the next multiple of 16, to `out`.
  static void put_blocks(char* out, const char* from, std::size_t size) {
    for (std::size_t i = 0; i < size; i += 16) std::memcpy(out + i, from + i, 16);
  }
  [[nodiscard]] std::size_t line_size() const { return line_room(layout_, depth_); }
  // Writes a line of `size` bytes from line_size() at `out`, which has room for it; returns its end.
  // The usual line is one fixed copy, which runs into the slack.
  static char* put_line(char* out, std::size_t size) {
    if (size > kLine.size()) return put_deep_line(out, size);
    std::memcpy(out, kLine.data(), kLine.size());
    return out + size;
  }
  static char* put_deep_line(char* out, std::size_t size);
  // A container has no items yet while its opening bracket is the last byte written: every value
  // ends in some other byte.
  static bool at_open(const char* out) { return out[-1] == '[' || out[-1] == '{'; }

  // The pieces below read the writer's fields before they write a byte: a byte written through
  // char* may alias them, so a field read afterwards would be loaded again from memory.
  void separate() {
    const bool pretty = layout_ == Layout::Pretty;
    const std::size_t line = line_size();
    char* out = room(1 + line);
    if (!at_open(out)) *out++ = ',';
    if (pretty) out = put_line(out, line);
    cur_ = out;
  }
  void open(char bracket) {
    char* out = room(1);
    ++depth_;
    *out = bracket;
    cur_ = out + 1;
  }
  void close(char opening, char bracket) {
    --depth_;
    const bool pretty = layout_ == Layout::Pretty;
    const std::size_t line = line_size();
    char* out = room(line + 1);
    if (pretty && out[-1] != opening) out = put_line(out, line);
    *out = bracket;
    cur_ = out + 1;
  }
  // The rest of a string from `text[i]`, which `out` continues, with its escapes and closing quote.
  void string_escaped(std::string_view text, std::size_t i, char* out);

  std::string out_;  // its size is the room allocated and the slack; the text ends at cur_
  char* cur_ = nullptr;
  char* end_ = nullptr;
  Layout layout_;
  int depth_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace tq::api::json
