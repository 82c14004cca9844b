#pragma once
// An operating-system I/O failure: either a system error code with the system's text for it,
// or a message of our own (such as a file that is not valid UTF-8).
#include <optional>
#include <string>

namespace tq::platform {

class IoError {
 public:
  [[nodiscard]] static IoError from_code(int code);
  // The calling thread's last system error as it stands right now (errno; on Windows GetLastError).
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

// The system's message for the HRESULT form of an error code (HRESULT_FROM_WIN32 on Windows),
// without trailing white space; empty when the system has no message for it.
[[nodiscard]] std::string hresult_error_message(int code);

}  // namespace tq::platform
