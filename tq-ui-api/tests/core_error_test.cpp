/*
 * Checks the exact display text of each CoreError variant. Hook, AI and conversion errors put
 * their category before their own message. Config and IO errors wrap a message or a platform
 * IoError. QuitRequested has no prefix at all. Each DisplayCase pairs a label, shown by
 * SCOPED_TRACE when a case fails, with an error and its expected text.
 */
#include "tq/api/core_error.hpp"

#include <gtest/gtest.h>

#include "tq_test/test_support.hpp"

namespace tq::api {
namespace {

struct DisplayCase {
  const char* label;
  CoreError error;
  std::string text;
};

TEST(CoreError, DisplayTexts) {
  using H = HookError;
  using A = AiError;
  using C = ConversionError;
  // The config case that wraps a display text shows the message is kept as given, so the prefix
  // appears twice. An unmappable non-ASCII character is shown as the character itself in single
  // quotes, not as an escape. The IO case with an OS code takes its expected text from
  // tq_test::os_error rather than a literal.
  const DisplayCase cases[] = {
      {"hook install", CoreError(H{H::InstallFailed{"denied"}}), "Hook error: Failed to install keyboard hook: denied"},
      {"hook running", CoreError(H{H::AlreadyRunning{}}), "Hook error: Hook already running"},
      {"clipboard", CoreError(H{H::Clipboard{"busy"}}), "Hook error: Clipboard error: busy"},
      {"layout", CoreError(H{H::LayoutSwitch{"x"}}), "Hook error: Layout switch failed: x"},
      {"win32", CoreError(H{H::Win32{"y"}}), "Hook error: Win32 error: y"},
      {"model", CoreError(A{A::ModelLoad{"m"}}), "AI error: Model load failed: m"},
      {"inference", CoreError(A{A::Inference{"i"}}), "AI error: Inference failed: i"},
      {"too short", CoreError(A{A::TextTooShort{}}), "AI error: Text too short for detection"},
      {"language pair", CoreError(C{C::UnsupportedLanguagePair{"Russian", "German"}}),
       "Conversion error: Unsupported language pair: Russian -> German"},
      {"unmappable, non-ASCII", CoreError(C{C::UnmappableCharacter{U'\u05D0'}}),
       "Conversion error: Unmappable character: '\u05D0'"},
      {"config", CoreError::config("Unable to resolve a config directory"),
       "Config error: Unable to resolve a config directory"},
      {"config message that is itself a display text",
       CoreError::config(CoreError::config("Unable to resolve a config directory").to_string()),
       "Config error: Config error: Unable to resolve a config directory"},
      {"io with a code", CoreError::io(platform::IoError::from_code(5)),
       std::string("IO error: ") + tq_test::os_error("Input/output error (os error 5)", 5)},
      {"io without a code", CoreError::io(platform::IoError::custom("stream did not contain valid UTF-8")),
       "IO error: stream did not contain valid UTF-8"},
      {"quit", CoreError(CoreError::QuitRequested{}), "Quit requested"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.error.to_string(), c.text);
  }
}

}  // namespace
}  // namespace tq::api
