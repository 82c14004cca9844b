/*
 * Turns each error kind into its user-facing message by putting the category name before the inner
 * error's own text. Each inner error is a variant visited with one lambda per alternative.
 */
#include "tq/api/core_error.hpp"

#include "tq/api/json/utf8.hpp"

namespace tq::api {
namespace {

// Merges the lambdas' call operators into one overload set, so std::visit picks the lambda by the
// alternative's type.
template <class... F>
struct overloaded : F... { using F::operator()...; };

}  // namespace

std::string HookError::to_string() const {
  return std::visit(overloaded{
      [](const InstallFailed& e) { return "Failed to install keyboard hook: " + e.detail; },
      [](const AlreadyRunning&) { return std::string("Hook already running"); },
      [](const Clipboard& e) { return "Clipboard error: " + e.detail; },
      [](const LayoutSwitch& e) { return "Layout switch failed: " + e.detail; },
      [](const Win32& e) { return "Win32 error: " + e.detail; },
  }, kind);
}

std::string AiError::to_string() const {
  return std::visit(overloaded{
      [](const ModelLoad& e) { return "Model load failed: " + e.detail; },
      [](const Inference& e) { return "Inference failed: " + e.detail; },
      [](const TextTooShort&) { return std::string("Text too short for detection"); },
  }, kind);
}

std::string ConversionError::to_string() const {
  return std::visit(overloaded{
      [](const UnsupportedLanguagePair& e) {
        return "Unsupported language pair: " + e.source + " -> " + e.target;
      },
      [](const UnmappableCharacter& e) {
        std::string text = "Unmappable character: '";
        // The character goes through append_utf8, so the message stays UTF-8 text.
        json::append_utf8(text, e.character);
        return text + "'";
      },
  }, kind);
}

std::string CoreError::to_string() const {
  // Dispatches on the alternative's index, so the case numbers follow kind_'s declared order.
  // Index 3 holds a bare message string, and any index past 4 reports a quit request.
  switch (kind_.index()) {
    case 0: return "Hook error: " + std::get<0>(kind_).to_string();
    case 1: return "AI error: " + std::get<1>(kind_).to_string();
    case 2: return "Conversion error: " + std::get<2>(kind_).to_string();
    case 3: return "Config error: " + std::get<3>(kind_);
    case 4: return "IO error: " + std::get<4>(kind_).to_string();
    default: return "Quit requested";
  }
}

}  // namespace tq::api
