#pragma once
// Writes JSON text straight into one buffer, compact or indented by two spaces. Containers are
// opened and closed by the caller; the writer places commas, line feeds and indentation, and
// writes "[]" / "{}" for empty ones. The buffer is sized once from the caller's estimate of the
// text's length (see the codecs' size_hint), so a large text is neither copied nor re-faulted
// while it grows; a short estimate only costs a regrowth.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tq::api::json {

// Appends `text` as a JSON string: quote and backslash escaped with a backslash, the short escapes
// for backspace, tab, line feed, form feed and carriage return, \u00xx (lower-case hex) for the
// other control characters, every other byte unchanged.
void append_quoted(std::string& out, std::string_view text);

class Writer {
 public:
  enum class Layout { Compact, Pretty };

  // `storage` lends its room: a caller that writes large texts again and again keeps one buffer.
  explicit Writer(Layout layout, std::size_t size_hint = 128, std::string storage = {});

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // Starts an object member: separator, key and colon. The value follows.
  void key(std::string_view name);
  // The same for a name known to need no escapes (a field table's key).
  void plain_key(std::string_view name);
  // Starts an array element; the value follows.
  void element();

  void string(std::string_view text);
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
  static constexpr std::size_t item_room(Layout layout, int depth) {
    return 1 + (layout == Layout::Pretty ? 1 + 2 * static_cast<std::size_t>(depth) : 0);
  }
  static constexpr std::size_t close_room(Layout layout, int depth) {
    return 1 + (layout == Layout::Pretty ? 1 + 2 * static_cast<std::size_t>(depth) : 0);
  }

 private:
  // Room for `n` more bytes at cur_.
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
  void open(char bracket);
  void close(char bracket);
  void separate();
  void new_line(int depth);

  std::string out_;  // its size is the room allocated; the text ends at cur_
  char* cur_ = nullptr;
  char* end_ = nullptr;
  Layout layout_;
  int depth_ = 0;
  std::uint64_t has_items_ = 0;  // one bit per open container
  bool failed_ = false;
  std::string error_;
};

}  // namespace tq::api::json
