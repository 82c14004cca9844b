#include "tq/api/core_error.hpp"

namespace tq::api {
namespace {

template <class... F>
struct overloaded : F... { using F::operator()...; };

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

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
        append_utf8(text, e.character);
        return text + "'";
      },
  }, kind);
}

std::string CoreError::to_string() const {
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
