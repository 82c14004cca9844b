#pragma once
// Writes JSON text straight into one buffer (reserved at 128 bytes), compact or indented by two
// spaces. Containers are opened and closed by the caller; the writer places commas, line feeds
// and indentation, and writes "[]" / "{}" for empty ones.
#include <cstdint>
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

  explicit Writer(Layout layout);

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // Starts an object member: separator, key and colon. The value follows.
  void key(std::string_view name);
  // Starts an array element; the value follows.
  void element();

  void string(std::string_view text) { append_quoted(out_, text); }
  void boolean(bool value) { out_ += value ? "true" : "false"; }
  void unsigned_integer(std::uint64_t value);
  // The shortest round-trip form; a value that is not finite has no JSON form and is written null.
  void f32(float value);
  void null() { out_ += "null"; }

  // A value that cannot be written ends the text; the first message wins.
  void fail(std::string message);
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  [[nodiscard]] std::string take() { return std::move(out_); }

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();
  void new_line(int depth);

  std::string out_;
  Layout layout_;
  int depth_ = 0;
  std::uint64_t has_items_ = 0;  // one bit per open container
  bool failed_ = false;
  std::string error_;
};

}  // namespace tq::api::json
