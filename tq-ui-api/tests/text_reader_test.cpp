// The text grammar, its messages and their positions, seen through the configuration reader
// (a value under an unknown key is skipped, a known one is parsed).
#include "tq/api/json/text_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tq/api/app_config.hpp"
#include "tq/platform/thread.hpp"

namespace tq::api {
namespace {

// A complete config whose last key "x" is unknown and holds `value`.
std::string under_unknown_key(std::string_view value) {
  // Every required field is present, so "x" can only be skipped, and any error must come from
  // skipping its value. The prefix is 132 bytes up to the colon, so the value starts at column
  // 133.
  std::string text =
      R"({"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
      R"("hebrew_layout":"Si1452Classic","buffer_size":64,"x":)";
  text.append(value).append("}");
  return text;
}

// Gives "<loaded>" on success and the error text otherwise, so each test compares a single string.
std::string error_of(std::string_view text) {
  auto result = parse_app_config_text(text);
  return result ? std::string("<loaded>") : result.error();
}

struct Case {
  std::string_view text;
  const char* message;
};

// Columns point at the offending byte, or for EOF at the length read so far. For example,
// `{"mode":"Auto",` is 15 bytes, so EOF is reported at column 15, and the stray quote in `{"mode"
// "Auto"}` is the 9th byte. The skipped cases show that a skipped value is checked for syntax but
// not range: 1e99999 passes, and the error is the missing field.
TEST(TextReader, SyntaxMessagesWithTheirPositions) {
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n  ", "EOF while parsing a value at line 2 column 2"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"'a'", "expected value at line 1 column 1"},
      {R"({"mode":"Auto",})", "trailing comma at line 1 column 16"},
      {R"({"mode":"Auto" "hotkey":"x"})", "expected `,` or `}` at line 1 column 16"},
      {R"({"mode" "Auto"})", "expected `:` at line 1 column 9"},
      {R"({mode:"Auto"})", "key must be a string at line 1 column 2"},
      {R"({,"mode":"Auto"})", "key must be a string at line 1 column 2"},
      {R"({"mode":"Auto", 5})", "key must be a string at line 1 column 17"},
      {R"({"mode":"Auto",,"x":1})", "key must be a string at line 1 column 16"},
      {"{\"mode\":\"Auto\" ,\n}", "trailing comma at line 2 column 1"},
      {R"({"mode":"Auto",)", "EOF while parsing a value at line 1 column 15"},
      {R"({"exclusion_list":[,"a"]})", "expected value at line 1 column 20"},
      {R"({"exclusion_list":["a",,]})", "expected value at line 1 column 24"},
      {R"({"exclusion_list":["a",)", "EOF while parsing a value at line 1 column 23"},
      {R"({"mode":"Auto")", "EOF while parsing an object at line 1 column 14"},
      {R"({"mode":"Auto",)", "EOF while parsing a value at line 1 column 15"},
      {R"({"mode":)", "EOF while parsing a value at line 1 column 8"},
      {R"({"mode")", "EOF while parsing an object at line 1 column 7"},
      {R"({"hotkey":"abc)", "EOF while parsing a string at line 1 column 14"},
      {R"({"hotkey":"a\)", "EOF while parsing a string at line 1 column 13"},
      {R"({"hotkey":"\u00)", "EOF while parsing a string at line 1 column 15"},
      {R"({"hotkey":"a\qb"})", "invalid escape at line 1 column 14"},
      {R"({"hotkey":"\u12G4"})", "invalid escape at line 1 column 17"},
      {R"({"hotkey":"\ud800"})", "unexpected end of hex escape at line 1 column 18"},
      {R"({"hotkey":"\ud800\n"})", "unexpected end of hex escape at line 1 column 19"},
      {R"({"hotkey":"\udc00"})", "lone leading surrogate in hex escape at line 1 column 17"},
      {R"({"hotkey":"\ud800\u0041"})", "lone leading surrogate in hex escape at line 1 column 23"},
      {"{\"hotkey\":\"a\tb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 13"},
      {"{\"hotkey\":\"a\nb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {R"({"dictionary_enabled":tru})", "expected ident at line 1 column 26"},
      {R"({"dictionary_enabled":t)", "EOF while parsing a value at line 1 column 23"},
      {R"({"buffer_size":01})", "invalid number at line 1 column 17"},
      {R"({"buffer_size":-})", "invalid number at line 1 column 17"},
      {R"({"buffer_size":1.})", "invalid number at line 1 column 18"},
      {R"({"buffer_size":1e+})", "invalid number at line 1 column 19"},
      {R"({"buffer_size":1e)", "EOF while parsing a value at line 1 column 17"},
      {R"({"confidence_threshold":1e400})", "number out of range at line 1 column 29"},
      {R"({"confidence_threshold":-1.8e308})", "number out of range at line 1 column 32"},
      {R"({"exclusion_list":["a",]})", "trailing comma at line 1 column 24"},
      {R"({"exclusion_list":["a" "b"]})", "expected `,` or `]` at line 1 column 24"},
      {R"({"exclusion_list":["a")", "EOF while parsing a list at line 1 column 22"},
      // Inside a skipped value.
      {R"({"x":[1,2)", "EOF while parsing a list at line 1 column 9"},
      {R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
      {R"({"x":{"a":1)", "EOF while parsing an object at line 1 column 11"},
      {R"({"x":[1,]})", "expected value at line 1 column 9"},
      {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
      {R"({"x":{"a":1 "b":2}})", "expected `,` or `}` at line 1 column 13"},
      {R"({"x":{"a" 1}})", "expected `:` at line 1 column 11"},
      {R"({"x":{"a":1,}})", "key must be a string at line 1 column 13"},
      {R"({"x":nul})", "expected ident at line 1 column 9"},
      {R"({"x":"\x"})", "invalid escape at line 1 column 8"},
      {R"({"x":-01})", "invalid number at line 1 column 8"},
      {R"({"x":1e99999})", R"(missing field `mode` at line 1 column 13)"},
      // After the record.
      {R"({"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
       R"("hebrew_layout":"Si1452Classic","buffer_size":64} x)",
       "trailing characters at line 1 column 130"},
  };
  // The trace shows the text, so a mismatch names its case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(error_of(c.text), c.message);
  }
}

// Integers on either side of the 19 digits that are summed in place and of the 64-bit limits.
TEST(TextReader, IntegerKindsAtTheirLimits) {
  // The number is buffer_size's value, and columns count from the 15-byte `{"buffer_size":`. A
  // 20-digit number therefore ends at column 35. The largest u64 loads; one more turns into a
  // float. The smallest i64 is still read as an integer but rejected for u64, and -0 is read as a
  // float.
  const struct {
    const char* number;
    const char* message;
  } cases[] = {
      {"9999999999999999999", "<loaded>"},
      {"18446744073709551615", "<loaded>"},
      {"00", "invalid number at line 1 column 17"},
      {"18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 35"},
      {"-9223372036854775808", "invalid value: integer `-9223372036854775808`, expected u64 at line 1 column 35"},
      {"-9223372036854775809", "invalid type: floating point `-9.223372036854776e18`, expected u64 at line 1 column 35"},
      {"-0", "invalid type: floating point `-0.0`, expected u64 at line 1 column 17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string text = std::string(R"({"buffer_size":)") + c.number + "}";
    const std::string error = error_of(text);
    // A record holding only buffer_size fails on a missing field. When the error starts with
    // "missing field", the number itself was accepted, so it counts as loaded.
    EXPECT_EQ(error.starts_with("missing field") ? "<loaded>" : error, c.message);
  }
}

TEST(TextReader, LinesCountLineFeedsAndColumnsCountBytes) {
  const Case cases[] = {
      {"{\n  \"mode\": \"both\"\n}", "unknown variant `both`, expected one of `Auto`, `Manual`, `Both` at line 2 column 16"},
      {"{\r\n  \"hotkey\": 1\r\n}", "invalid type: integer `1`, expected a string at line 2 column 13"},
      {"{\n\n\"hotkey\": \"\xD0\x96\", \"mode\": 5}", "expected value at line 3 column 25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(error_of(c.text), c.message);
  }
}

TEST(TextReader, DecodesEscapesIntoUtf8) {
  auto config = parse_app_config_text(
      R"({"mode":"Both","hotkey":"\"\\\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00\u0000","confidence_threshold":0.1,)"
      R"("exclusion_list":[],"hebrew_layout":"Si1452Classic","buffer_size":64})");
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->hotkey, std::string("\"\\/\b\f\n\r\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0", 18));
}

// Strings longer than a word, with escapes and multi-byte characters on either side of a word
// boundary, read the same whether the text was checked for UTF-8 beforehand or not; the messages
// inside such strings keep their columns.
TEST(TextReader, LongStringsReadAlikeWithAndWithoutAPriorUtf8Check) {
  // Each string is longer than 16 bytes and places escapes or multi-byte characters at varied
  // points. Both Utf8Text modes must decode it to the same bytes.
  const struct {
    std::string_view json;
    std::string_view value;
  } strings[] = {
      {R"("0123456789abcdefghij")", "0123456789abcdefghij"},
      {R"("0123456\"89ab\\\u00e9fghijklmnop\t")", "0123456\"89ab\\\xC3\xA9" "fghijklmnop\t"},
      {"\"привет, שלום 😀 and more\"", "привет, שלום 😀 and more"},
      {R"("abcdefg\ud83d\ude00hijklmn")", "abcdefg\xF0\x9F\x98\x80hijklmn"},
  };
  for (const auto& c : strings) {
    SCOPED_TRACE(c.json);
    for (auto utf8 : {json::Utf8Text::Unchecked, json::Utf8Text::Checked}) {
      auto config = parse_app_config_text(R"({"mode":"Both","hotkey":)" + std::string(c.json) +
                                              R"(,"confidence_threshold":0.1,"exclusion_list":[],)"
                                              R"("hebrew_layout":"Si1452Classic","buffer_size":64})",
                                          utf8);
      ASSERT_TRUE(config) << config.error();
      EXPECT_EQ(config->hotkey, c.value);
    }
  }
  // A failure inside a long string keeps its message and column in error_of's mode and with
  // Checked. For example, `{"hotkey":"` is 11 bytes and the 16 characters follow, so the control
  // byte is at column 28.
  const Case errors[] = {
      {"{\"hotkey\":\"0123456789abcdef\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 28"},
      {"{\"hotkey\":\"0123456789abcdef\\q\"}", "invalid escape at line 1 column 29"},
      {"{\"hotkey\":\"0123456789abcdefgh", "EOF while parsing a string at line 1 column 29"},
  };
  for (const auto& c : errors) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(error_of(c.text), c.message);
    auto checked = parse_app_config_text(c.text, json::Utf8Text::Checked);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), c.message);
  }
}

// What ends a plain run (quote, backslash, control character, and a byte from 0x80 up when the
// text is unchecked) is found at every place within and across the 16- and 8-byte steps; the
// bytes just beside the limits (0x1F / 0x20, 0x7F / 0x80) are told apart there too.
TEST(TextReader, FindsTheEndOfAPlainRunAtEveryOffset) {
  const std::string config_head = R"({"mode":"Both","hotkey":")";
  const std::string config_tail =
      R"(,"confidence_threshold":0.1,"exclusion_list":[],"hebrew_layout":"Si1452Classic","buffer_size":64})";
  // Builds a config whose hotkey string is body, and returns either the decoded hotkey or the
  // error text, so success and failure compare alike.
  const auto hotkey_of = [&](const std::string& body, json::Utf8Text utf8) -> std::string {
    auto config = parse_app_config_text(config_head + body + "\"" + config_tail, utf8);
    return config ? config->hotkey : config.error();
  };
  // k runs from 0 to 40, so the byte that ends the run lands at every place within and across the
  // scanner's 16- and 8-byte steps.
  for (std::size_t k = 0; k <= 40; ++k) {
    SCOPED_TRACE(k);
    const std::string run(k, 'a');
    // The run starts after the 25-byte head, so the byte right after k bytes of run is at column
    // 26 + k; for k = 0 that is column 26.
    const std::string column = std::to_string(config_head.size() + k + 1);
    for (auto utf8 : {json::Utf8Text::Unchecked, json::Utf8Text::Checked}) {
      EXPECT_EQ(hotkey_of(run, utf8), run);
      EXPECT_EQ(hotkey_of(run + "\\n" + run, utf8), run + "\n" + run);
      // A space and 0x7F stay in the run, and the two-byte sequence after them passes through
      // unchanged in both modes.
      EXPECT_EQ(hotkey_of(run + " \x7F\xC3\xA9" + run, utf8), run + " \x7F\xC3\xA9" + run);
      EXPECT_EQ(hotkey_of(run + "\x1F", utf8),
                "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " + column);
    }
    // In unchecked text the bad sequence is found inside the string itself, and the column is that
    // of its first byte.
    EXPECT_EQ(hotkey_of(run + "\xC3\x28", json::Utf8Text::Unchecked), "invalid unicode code point at line 1 column " + column);
    // The failure is placed at its sequence however much good text runs before it.
    const std::string cyrillic = "\xD0\xBF\xD1\x80";
    // The broken sequence follows 4 + k + 4 good bytes after the head, so its column is head size
    // + k + 9.
    EXPECT_EQ(hotkey_of(cyrillic + run + cyrillic + "\xF0\x9F\x98" + run, json::Utf8Text::Unchecked),
              "invalid unicode code point at line 1 column " + std::to_string(config_head.size() + k + 9));
  }
}

TEST(TextReader, RejectsBytesThatAreNotUtf8InsideAReadString) {
  // The column names the first byte of the rejected sequence: 13 after `{"hotkey":"a`, and 12 when
  // the sequence opens the string.
  EXPECT_EQ(error_of("{\"hotkey\":\"a\xC0\xAF\"}"), "invalid unicode code point at line 1 column 13");
  EXPECT_EQ(error_of("{\"hotkey\":\"\xED\xA0\x80\"}"), "invalid unicode code point at line 1 column 12");
}

// Skipping checks syntax only. A 30-digit integer, an exponent past the double range, an escape
// that would not stand alone in a read string, and a nested "mode" of the wrong type all load.
TEST(TextReader, SkipsAnyValueUnderAnUnknownKey) {
  const std::string_view values[] = {
      "null", "true", "false", "0", "-0.5e-3", "1E+2", "123456789012345678901234567890", "1e99999",
      R"("\u00e9\ud800 \"")", "[]", "{}", R"([1,[2,{"a":[{}]}],"x",null])", R"({"mode":5,"a":{"b":[]}})",
  };
  for (auto value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(error_of(under_unknown_key(value)), "<loaded>");
  }
}

TEST(TextReader, SkipsAHundredThousandDeepArrayOnASmallStack) {
  // Skipping must not use stack per nesting level. The work runs on a thread given 1 << 20 as its
  // size, and 100000 open brackets would not fit if each level took more than about ten bytes
  // there.
  constexpr std::size_t depth = 100'000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  const std::string text = under_unknown_key(nested);
  const std::string unclosed = under_unknown_key(std::string(depth, '['));
  std::string loaded;
  std::string failed;
  auto run = platform::run_on_thread("deep-json", std::size_t{1} << 20, [&] {
    loaded = error_of(text);
    failed = error_of(unclosed);
  });
  ASSERT_TRUE(run);
  EXPECT_EQ(loaded, "<loaded>");
  // The prefix takes 132 bytes and the brackets fill columns 133 to 100132. The closing brace at
  // 100133 is where a value was expected.
  EXPECT_EQ(failed, "expected value at line 1 column 100133");
}

// The public parsing test suite: every case stands as the value of an unknown key.
TEST(TextReader, ParsingTestSuiteUnderAnUnknownKey) {
  // TQ_SHARED_TESTDATA comes from the build. Without the suite's folder, the test is skipped
  // rather than failed.
  const std::filesystem::path dir = std::filesystem::path(TQ_SHARED_TESTDATA) / "JSONTestSuite" / "test_parsing";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "JSON parsing test suite not found at " << dir;

  const std::string_view syntax_texts[] = {
      "EOF while parsing", "expected `", "expected ident", "expected value", "key must be a string",
      "trailing comma", "trailing characters", "invalid number", "number out of range", "invalid escape",
      "unexpected end of hex escape", "lone leading surrogate in hex escape", "control character",
      "invalid unicode code point",
  };
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(name);
    ++seen;
    auto result = parse_app_config_text(under_unknown_key(content));
    // Files named y_ must load, and files named n_ must fail with a syntax message and a position.
    // Files with other prefixes are parsed, but their outcome is not checked.
    if (name.starts_with("y_")) {
      EXPECT_TRUE(result) << result.error();
    } else if (name.starts_with("n_")) {
      ASSERT_FALSE(result);
      bool is_syntax = false;
      // A message from this list, not a type or field error, shows the grammar rejected the
      // skipped value.
      for (auto text : syntax_texts) is_syntax = is_syntax || result.error().starts_with(text);
      EXPECT_TRUE(is_syntax) << result.error();
      EXPECT_NE(result.error().find(" at line "), std::string::npos) << result.error();
    }
  }
  // Requiring more than 300 files keeps an empty or wrong folder from passing unnoticed.
  EXPECT_GT(seen, 300);
}

}  // namespace
}  // namespace tq::api
