/*
 * Table-driven checks of three text helpers: trimming white space, lower-casing and lossy UTF-8
 * repair. Each test walks labelled input and expected pairs, and the label is traced so a failure
 * names its row.
 */
#include "unicode_text.hpp"

#include <string>

#include <gtest/gtest.h>

namespace tq::pro {
namespace {

// One row: the label for SCOPED_TRACE, the input text and the exact expected output.
struct TextCase {
  const char* label;
  std::string input;
  std::string expected;
};

// Only Unicode White_Space at the ends goes; trimming stops at an ill-formed byte and keeps it.
TEST(UnicodeText, TrimWhiteSpace) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"only white space", " \t\r\n\u00A0\u3000", ""},
      {"ASCII and no-break blanks around, inner blanks kept", "\u00A0 a b\t\u2029", "a b"},
      {"line separators and next line", "\u2028\u0085x\u0085", "x"},
      {"zero width space and byte order mark are no White_Space", "\u200Bx\uFEFF", "\u200Bx\uFEFF"},
      {"stops at an ill-formed byte", " \xFF x \xFF ", "\xFF x \xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(trim_white_space(c.input), c.expected);
  }
}

// Sigma becomes ς only at a word's end, staying σ before ".EXE"; İ becomes two code points, i plus
// U+0307.
TEST(UnicodeText, LowerCase) {
  const TextCase cases[] = {
      {"ASCII", "Settings-TAB_9", "settings-tab_9"},
      {"Cyrillic and Hebrew", "Словарь שלום", "словарь שלום"},
      {"final sigma by context", "ΟΔΟΣ ΟΔΟΣ.EXE", "οδος οδοσ.exe"},
      {"capital sharp s", "STRAẞE", "straße"},
      {"dotted capital I without a Turkish rule", "İ", "i\u0307"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lower_case(c.input), c.expected);
  }
}

TEST(UnicodeText, LossyUtf8) {
  // U+FFFD in UTF-8; a truncated tail gives one, overlong and surrogate forms one per byte.
  const std::string replacement = "\xEF\xBF\xBD";
  const TextCase cases[] = {
      {"valid text unchanged", "a\u00E9\U0001F600", "a\u00E9\U0001F600"},
      {"stray byte", "a\xFF" "b", "a" + replacement + "b"},
      {"truncated sequence at the end is one replacement", "x\xE2\x82", "x" + replacement},
      {"overlong form: every byte replaced", "\xC0\xAF", replacement + replacement},
      {"surrogate: every byte replaced", "\xED\xA0\x80", replacement + replacement + replacement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lossy_utf8(c.input), c.expected);
  }
}

}  // namespace
}  // namespace tq::pro
