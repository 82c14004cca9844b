#pragma once
// An operating-system I/O failure: either a system error code with the system's text for it,
// or a message of our own (such as a file that is not valid UTF-8).
#include <optional>
#include <string>

namespace tq::platform {

class IoError {
 public:
  [[nodiscard]] static IoError from_code(int code);
  // errno as it stands right now.
  [[nodiscard]] static IoError last();
  [[nodiscard]] static IoError custom(std::string message);

  [[nodiscard]] std::optional<int> code() const { return code_; }
  // "message (os error N)" for a system code, the message alone otherwise.
  [[nodiscard]] std::string to_string() const;

  friend bool operator==(const IoError&, const IoError&) = default;

 private:
  IoError(std::optional<int> code, std::string message) : code_(code), message_(std::move(message)) {}
  std::optional<int> code_;
  std::string message_;
};

// The system's message for an error code, without trailing white space.
[[nodiscard]] std::string system_error_message(int code);

}  // namespace tq::platform
