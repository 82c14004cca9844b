/*
 * Gathers every failure of the shared core into CoreError, a variant holding one kind: a hook, AI
 * or conversion error (each itself a variant of its cases), a Config message, a platform IoError
 * or a quit request. CoreResult pairs any value with this error through std::expected.
 */
#pragma once
// The one error type of the shared core. Its display text is what the page finally shows.
#include <expected>
#include <string>
#include <variant>

#include "tq/platform/io_error.hpp"

namespace tq::api {

struct HookError {
  struct InstallFailed { std::string detail; };
  struct AlreadyRunning {};
  struct Clipboard { std::string detail; };
  struct LayoutSwitch { std::string detail; };
  struct Win32 { std::string detail; };
  std::variant<InstallFailed, AlreadyRunning, Clipboard, LayoutSwitch, Win32> kind;
  [[nodiscard]] std::string to_string() const;
};

struct AiError {
  struct ModelLoad { std::string detail; };
  struct Inference { std::string detail; };
  struct TextTooShort {};
  std::variant<ModelLoad, Inference, TextTooShort> kind;
  [[nodiscard]] std::string to_string() const;
};

struct ConversionError {
  struct UnsupportedLanguagePair { std::string source, target; };
  struct UnmappableCharacter { char32_t character; };
  std::variant<UnsupportedLanguagePair, UnmappableCharacter> kind;
  [[nodiscard]] std::string to_string() const;
};

// Hook, Ai, Conversion and QuitRequested belong to the runtime; the console builds only Config and Io.
class CoreError {
 public:
  struct QuitRequested {};
  using Kind = std::variant<HookError, AiError, ConversionError, std::string /*Config*/,
                            platform::IoError, QuitRequested>;

  [[nodiscard]] static CoreError config(std::string message) {
    // The message is placed in the Config alternative by its index, 3, instead of by its type.
    return CoreError(Kind(std::in_place_index<3>, std::move(message)));
  }
  [[nodiscard]] static CoreError io(platform::IoError error) { return CoreError(Kind(std::move(error))); }
  explicit CoreError(Kind kind) : kind_(std::move(kind)) {}

  [[nodiscard]] const Kind& kind() const { return kind_; }
  // These checks and config() rely on Kind's order, with Config at 3 and IoError at 4. Reordering
  // the alternatives silently changes what they test.
  [[nodiscard]] bool is_config() const { return kind_.index() == 3; }
  [[nodiscard]] bool is_io() const { return kind_.index() == 4; }
  [[nodiscard]] std::string to_string() const;

 private:
  Kind kind_;
};

template <typename T>
using CoreResult = std::expected<T, CoreError>;

}  // namespace tq::api
