/*
 * Checks how AppConfig is read and written in two forms. The first is file text, through
 * parse_app_config_text and app_config_to_pretty_json. The second is the command-argument value,
 * built as nlohmann::json, dumped and read back through json::Document into AppConfig::from_json.
 * Helpers build text from the six required keys so that each case changes one member, or build the
 * positional array form from thirty-one valid values. File-text errors end in "at line L column
 * C", value errors carry no position, and one wrong shape can get a different message in each
 * form.
 */
#include "tq/api/app_config.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tq/api/json/value.hpp"
#include "tq/api/ui_languages.hpp"
#include "tq_test/default_config.hpp"
#include "tq_test/test_support.hpp"

namespace tq::api {
namespace {

using nlohmann::json;

// The command form, read from the text of an nlohmann value as the bridge would send it.
std::expected<AppConfig, std::string> decode_config(const json& value) {
  // Going through dump() and Document::parse makes the value reach from_json as the text a bridge
  // would send. Plain nlohmann::json keeps object keys sorted, so members arrive in name order,
  // not in the order they were set. A parse failure gives "not JSON", which no case expects.
  const auto document = tq::api::json::Document::parse(value.dump());
  if (!document) return std::unexpected("not JSON");
  return AppConfig::from_json(document->root());
}

// The required keys with the values a default config holds, since the keys alone read as
// make_default(). They are kept without braces so that extra members can follow after a comma.
constexpr std::string_view kRequired =
    R"("mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
    R"("hebrew_layout":"Si1452Classic","buffer_size":64)";

// The six required keys, then `extra` members.
std::string config_text(std::string_view extra = {}) {
  std::string text = "{";
  text.append(kRequired);
  // The comma goes in only when there is something to add, so config_text() with no argument is a
  // complete object with the six keys alone.
  if (!extra.empty()) text.append(",").append(extra);
  return text + "}";
}

// The six required keys with the one named replaced by `value` (JSON text).
std::string config_text_with(std::string_view key, std::string_view value) {
  // Same keys, values and order as kRequired, so a key not in this list yields exactly the text of
  // config_text().
  const std::pair<std::string_view, std::string_view> required[] = {
      {"mode", R"("Both")"},   {"hotkey", R"("Pause")"},          {"confidence_threshold", "0.1"},
      {"exclusion_list", "[]"}, {"hebrew_layout", R"("Si1452Classic")"}, {"buffer_size", "64"}};
  std::string text = "{";
  for (const auto& [name, default_value] : required) {
    if (text.size() > 1) text += ',';
    text.append("\"").append(name).append("\":").append(name == key ? value : default_value);
  }
  return text + "}";
}

// Parsed into nlohmann::json, whose objects sort their keys, so every value built from this one
// dumps its members in name order.
json required_value() { return json::parse(config_text()); }

// The pretty layout of a default record, with only the interface language changed, must match the
// stored default file text exactly and hold 34 line breaks.
TEST(AppConfig, DefaultRecordSavesToTheThirtyFiveLineLayout) {
  AppConfig config = AppConfig::make_default();
  config.ui_language = UiLang::German;
  const std::string text = app_config_to_pretty_json(config);
  EXPECT_EQ(text, tq_test::default_config_file("German"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 35);
}

// Ids that differ only above the low byte map alike: 0x0807 and 0x0407 both give German. Ids with
// no listed language, 0x0422 and 0, fall back to English.
TEST(AppConfig, UiLanguageFollowsThePrimaryLanguage) {
  const struct {
    std::uint16_t id;
    UiLang lang;
  } cases[] = {{0x0409, UiLang::English}, {0x0807, UiLang::German}, {0x0407, UiLang::German},
               {0x040D, UiLang::Hebrew},  {0x0419, UiLang::Russian}, {0x0422, UiLang::English},
               {0x0000, UiLang::English}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ui_language_for_id(c.id), c.lang);
  }
}

// The list of interface languages, against the JSON names and the system's own ways of naming
// the language: its id and, on Linux, the locale's language code.
TEST(AppConfig, EveryInterfaceLanguageIsReadWrittenAndChosenByTheSystem) {
  for (const UiLanguage& language : ui_languages) {
    SCOPED_TRACE(language.name);
    EXPECT_EQ(variant_name(language.value), language.name);
    // The id is built from 0x0400 and the language's primary id, so each listed language must be
    // found from its primary id alone.
    EXPECT_EQ(ui_language_for_id(static_cast<std::uint16_t>(0x0400 | language.primary_language_id)), language.value);
#if !defined(_WIN32)
    // The territory part is arbitrary, so only the language code before the underscore can decide.
    // LC_MESSAGES and LANG are unset so that LC_ALL is the only locale variable left to read.
    const std::string locale = std::string(language.code) + "_XX.UTF-8";
    tq_test::ScopedEnv all("LC_ALL", locale.c_str()), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(default_ui_language(), language.value);
#endif
  }
}

// ---- file text ----

TEST(AppConfigText, RequiredKeysAloneOrEightArrayValuesReadAsTheDefault) {
  // Four spellings of the default. The first is the keys alone. The second is the positional array
  // form with eight elements, its unnamed members taking defaults. The third is the same object
  // with CRLF breaks and whitespace around it. The last has an unknown key whose nested value
  // holds every JSON kind and is read past.
  const std::string texts[] = {
      config_text(),
      R"(["Both","Pause","Ctrl+Shift+P","Shift+Pause",0.1,[],"Si1452Classic",64])",
      " \r\n{\r\n" + config_text().substr(1) + "\r\n",
      config_text(R"("zz":[[{"a":{"b":[1,2.5e-3,"\u0041",true,null]}}]])"),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    auto config = parse_app_config_text(text);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(*config, AppConfig::make_default());
  }
}

// Covers the widest accepted values and both shapes of each enum: a variant as a string, or as a
// one-key map with null, with spaces allowed around the colon. It also takes the integer extremes
// 2^32-1 and 2^64-1, an integer 1 for the float threshold and an empty hotkey. Repeated and empty
// list entries are kept in order.
TEST(AppConfigText, ReadsEveryFieldAndItsShapes) {
  auto config = parse_app_config_text(
      R"({"trigger_settle_ms":4294967295,"mode":{ "Manual" : null },"hotkey":"",)"
      R"("hebrew_layout":{"PhoneticQwerty":null},"buffer_size":18446744073709551615,)"
      R"("translit_languages":["German",{"German":null}],"ui_language":"Hebrew",)"
      R"("exclusion_list":["a.exe","a.exe",""],"undo_hotkey":"ctrl+alt+backspace","confidence_threshold":1})");
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->mode, SwitchMode::Manual);
  EXPECT_EQ(config->hebrew_layout, HebrewLayoutVariant::PhoneticQwerty);
  EXPECT_EQ(config->buffer_size, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(config->trigger_settle_ms, 4294967295U);
  EXPECT_EQ(config->translit_languages, (std::vector<Lang>{Lang::German, Lang::German}));
  EXPECT_EQ(config->ui_language, UiLang::Hebrew);
  EXPECT_EQ(config->exclusion_list, (std::vector<std::string>{"a.exe", "a.exe", ""}));
  EXPECT_EQ(config->undo_hotkey, "ctrl+alt+backspace");  // migration belongs to the store
  EXPECT_EQ(config->confidence_threshold, 1.0F);
}

// The number text is rounded to the nearest float and compared by bits, so -0 is told apart from
// 0. 16777217 (2^24+1) lies halfway between two floats and goes to the even one, 16777216. 1e-400
// underflows to 0, 3.4028235e38 rounds to FLT_MAX, and 2^64 is exact.
TEST(AppConfigText, ThresholdNumbersRoundToTheNearestFloat) {
  const struct {
    const char* number;
    float value;
  } cases[] = {
      {"1", 1.0F},          {"1.0", 1.0F},         {"1e0", 1.0F},     {"0.35", 0.35F},
      {"-0", -0.0F},        {"-0.0", -0.0F},       {"-2", -2.0F},     {"16777217", 16777216.0F},
      {"1e-400", 0.0F},     {"3.4028235e38", FLT_MAX},                {"18446744073709551616", 18446744073709551616.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    auto config = parse_app_config_text(config_text_with("confidence_threshold", c.number));
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(config->confidence_threshold), std::bit_cast<std::uint32_t>(c.value));
  }
}

// One file-text case: the input and the whole error message expected for it, position included.
struct Case {
  std::string text;
  std::string message;
};

TEST(AppConfigText, RecordMessagesWithTheirPositions) {
  // A number with a fraction or an exponent, and also -0, is floating point, so 64.0, 1e2 (shown
  // as 100.0) and -0 (shown as -0.0) are the wrong type for u64. -1 is an integer out of range,
  // and 2^64 is read as floating 1.8446744073709552e19. Escapes count by their raw characters: the
  // hotkey text "say \"hi\"\t" ends at column 24, so the missing mode is reported at 25. Inside an
  // unknown member, repeated keys pass but broken syntax does not: the brace after "1," stops the
  // read at column 27.
  const Case cases[] = {
      {"{}", "missing field `mode` at line 1 column 2"},
      {R"({"mode":"Auto"})", "missing field `hotkey` at line 1 column 15"},
      {R"({"mode":"Auto","hotkey":"x","exclusion_list":[],"buffer_size":1})",
       "missing field `confidence_threshold` at line 1 column 64"},
      {R"({"mode":"Auto","Mode":"Auto"})", "missing field `hotkey` at line 1 column 29"},
      {R"({"mode":"Both","mode":"Auto"})", "duplicate field `mode` at line 1 column 21"},
      {R"({"mo\u0064e":"Auto","mode":"Both"})", "duplicate field `mode` at line 1 column 26"},
      {R"({"x":1,"hotkey":"a", "hotkey" :"b"})", "duplicate field `hotkey` at line 1 column 30"},
      {R"({"mode":"both"})", "unknown variant `both`, expected one of `Auto`, `Manual`, `Both` at line 1 column 14"},
      {R"({"mode":{"auto":null}})", "unknown variant `auto`, expected one of `Auto`, `Manual`, `Both` at line 1 column 15"},
      {R"({"hebrew_layout":"Si1452"})",
       "unknown variant `Si1452`, expected one of `Si1452Classic`, `Si1452v2Arkan`, `PhoneticQwerty` at line 1 column 25"},
      {R"({"translit_languages":["Arabic"]})",
       "unknown variant `Arabic`, expected one of `English`, `Russian`, `Hebrew`, `German` at line 1 column 31"},
      {R"({"ui_language":"english"})",
       "unknown variant `english`, expected one of `English`, `Russian`, `Hebrew`, `German` at line 1 column 24"},
      {R"({"mode":{}})", "expected value at line 1 column 10"},
      {R"({"mode":5})", "expected value at line 1 column 9"},
      {R"({"mode":null})", "expected value at line 1 column 9"},
      {R"({"mode":["Auto"]})", "expected value at line 1 column 9"},
      {R"({"mode":{"Manual":null,"Auto":null}})", "expected value at line 1 column 22"},
      {R"({"mode":{"Auto":true}})", "invalid type: boolean `true`, expected unit at line 1 column 20"},
      {R"({"mode":{"Auto":{}}})", "invalid type: map, expected unit at line 1 column 16"},
      {R"({"mode":{1:null}})", "invalid type: integer `1`, expected variant identifier at line 1 column 10"},
      {R"({"mode":{"Auto" null}})", "expected `:` at line 1 column 17"},
      {R"({"hotkey":null})", "invalid type: null, expected a string at line 1 column 14"},
      {R"({"pause_hotkey":null})", "invalid type: null, expected a string at line 1 column 20"},
      {R"({"hotkey":["a"]})", "invalid type: sequence, expected a string at line 1 column 10"},
      {R"({"hotkey":-7})", "invalid type: integer `-7`, expected a string at line 1 column 12"},
      {R"({"dictionary_enabled":"yes"})", R"(invalid type: string "yes", expected a boolean at line 1 column 27)"},
      {R"({"silent_start":0})", "invalid type: integer `0`, expected a boolean at line 1 column 17"},
      {R"({"buffer_size":64.0})", "invalid type: floating point `64.0`, expected u64 at line 1 column 19"},
      {R"({"buffer_size":1e2})", "invalid type: floating point `100.0`, expected u64 at line 1 column 18"},
      {R"({"buffer_size":-0})", "invalid type: floating point `-0.0`, expected u64 at line 1 column 17"},
      {R"({"buffer_size":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 17"},
      {R"({"suggestions_max_items":-9223372036854775808})",
       "invalid value: integer `-9223372036854775808`, expected u64 at line 1 column 45"},
      {R"({"buffer_size":18446744073709551616})",
       "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 35"},
      {R"({"buffer_size":"x"})", R"(invalid type: string "x", expected u64 at line 1 column 18)"},
      {R"({"buffer_size":"a\"b\tc"})", R"(invalid type: string "a\"b\tc", expected u64 at line 1 column 24)"},
      {R"({"trigger_settle_ms":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 31"},
      {R"({"trigger_settle_ms":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 23"},
      {R"({"trigger_settle_ms":1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 24"},
      {R"({"confidence_threshold":"0.5"})", R"(invalid type: string "0.5", expected f32 at line 1 column 29)"},
      {R"({"confidence_threshold":null})", "invalid type: null, expected f32 at line 1 column 28"},
      {R"({"confidence_threshold":1e39})", "invalid value: floating point `1e39`, expected f32 at line 1 column 28"},
      {R"({"confidence_threshold":-3.5e38})", "invalid value: floating point `-3.5e38`, expected f32 at line 1 column 31"},
      {R"({"confidence_threshold":3.4028236e38})",
       "invalid value: floating point `3.4028236e38`, expected f32 at line 1 column 36"},
      {R"({"exclusion_list":null})", "invalid type: null, expected a sequence at line 1 column 22"},
      {R"({"exclusion_list":"a.exe"})", R"(invalid type: string "a.exe", expected a sequence at line 1 column 25)"},
      {R"({"exclusion_list":{}})", "invalid type: map, expected a sequence at line 1 column 18"},
      {R"({"exclusion_list":["a",1]})", "invalid type: integer `1`, expected a string at line 1 column 24"},
      {R"({"hotkey":"say \"hi\"\t"})", R"(missing field `mode` at line 1 column 25)"},
      {R"({"hotkey":5})", "invalid type: integer `5`, expected a string at line 1 column 11"},
      {R"({"mode":"Auto","hotkey":"a\"b"})", "missing field `confidence_threshold` at line 1 column 31"},
      {"5", "invalid type: integer `5`, expected struct AppConfig at line 1 column 1"},
      {"null", "invalid type: null, expected struct AppConfig at line 1 column 4"},
      {" true", "invalid type: boolean `true`, expected struct AppConfig at line 1 column 5"},
      {R"("Both")", R"(invalid type: string "Both", expected struct AppConfig at line 1 column 6)"},
      {config_text() + "\n}", "trailing characters at line 2 column 1"},
      {config_text() + "]", "trailing characters at line 1 column 129"},
      {config_text().insert(1, R"("d":{"a":"\u0041","a":[1,}]},)"), "expected value at line 1 column 27"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto config = parse_app_config_text(c.text);
    ASSERT_FALSE(config);
    EXPECT_EQ(config.error(), c.message);
  }
}

// Thirty-one values, each valid for its field.
std::vector<std::string> all_values() {
  return {R"("Auto")", R"("a")", R"("b")", R"("c")", "0.5", "[]", R"("Si1452v2Arkan")", "8", "false", "false",
          R"("d")", R"("e")", R"("f")", R"("g")", R"("h")", R"("i")", R"(["English"])", "true", "false", "false",
          "false", "3", R"("Russian")", "false", "false", R"(["w"])", R"("j")", R"("k")", "false", "1", "2"};
}

// The first `count` of those values as a JSON array joined by `separator`; count may be at most
// 31.
std::string array_of(std::size_t count, std::string_view separator = ",") {
  const auto values = all_values();
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text.append(separator);
    text += values[i];
  }
  return text + "]";
}

// Eight to thirty elements read, and members past the end take their defaults: trigger_settle_ms
// is 15 unless the thirtieth value sets 1. Shorter arrays report a length at the closing bracket.
// A thirty-first element is reported as trailing characters at its own last character, text.size()
// - 1.
TEST(AppConfigText, ArrayFormLengths) {
  for (std::size_t count = 0; count <= 31; ++count) {
    SCOPED_TRACE(count);
    const std::string text = array_of(count);
    auto config = parse_app_config_text(text);
    if (count >= 8 && count <= 30) {
      ASSERT_TRUE(config) << config.error();
      EXPECT_EQ(config->buffer_size, 8U);
      EXPECT_EQ(config->trigger_settle_ms, count == 30 ? 1U : 15U);
      EXPECT_EQ(config->pause_hotkey, "b");
      continue;
    }
    ASSERT_FALSE(config);
    if (count == 31) {
      EXPECT_EQ(config.error(), "trailing characters at line 1 column " + std::to_string(text.size() - 1));
      continue;
    }
    // Reported lengths are 0 for 0 and 1 for 1, then 4 for any of 2 to 4 (three elements give
    // "invalid length 4"), then the count itself for 5 to 7.
    const std::size_t position = count == 0 ? 0 : count == 1 ? 1 : count <= 4 ? 4 : count;
    EXPECT_EQ(config.error(), "invalid length " + std::to_string(position) +
                                  ", expected struct AppConfig with 30 elements at line 1 column " +
                                  std::to_string(text.size()));
  }
  // A comma before the closing bracket is its own error, reported at that bracket. A null where a
  // string belongs, and an unclosed array, are reported at their last character read.
  std::string trailing_comma = array_of(30);
  trailing_comma.insert(trailing_comma.size() - 1, 1, ',');
  EXPECT_EQ(parse_app_config_text(trailing_comma).error(),
            "trailing comma at line 1 column " + std::to_string(trailing_comma.size()));
  EXPECT_EQ(parse_app_config_text(R"(["Auto","a",null])").error(),
            "invalid type: null, expected a string at line 1 column 16");
  EXPECT_EQ(parse_app_config_text(R"(["Auto","a")").error(), "EOF while parsing a list at line 1 column 11");
}

// Five thousand thresholds must come back with the same bits and leave the rest of the record
// equal. They are the listed edge cases, then random bit patterns from a fixed seed so that a
// failure repeats. Non-finite patterns are skipped, since JSON text has no infinity or NaN. The
// strings add a quote, a backslash, non-ASCII letters, a tab and four bytes ending in NUL, and the
// language list is empty.
TEST(AppConfigText, SavedTextReadsBackBitForBit) {
  std::mt19937 random(20261215);
  std::vector<float> values = {0.1F, 0.35F, 1.0F, -0.0F, 0.0F, 1e-7F, 2.5e20F, FLT_MAX, -FLT_MAX, FLT_MIN,
                               std::numeric_limits<float>::denorm_min(), 16777215.0F, 0.3F, 1e12F, 1e13F};
  while (values.size() < 5000) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  AppConfig config = AppConfig::make_default();
  config.exclusion_list = {"a.exe", "b\"\\.exe"};
  config.spellcheck_accepted_words = {"слово", "מילה", "tab\there", std::string("nul\0", 4)};
  config.translit_languages = {};
  for (float value : values) {
    config.confidence_threshold = value;
    auto back = parse_app_config_text(app_config_to_pretty_json(config));
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back->confidence_threshold), std::bit_cast<std::uint32_t>(value))
        << app_config_to_pretty_json(config);
    ASSERT_EQ(*back, config);
  }
}

// ---- command-argument value ----

json with(std::string_view key, json value) {
  json config = required_value();
  config[std::string(key)] = std::move(value);
  return config;
}

// The required object with one key removed; a key that is not there leaves it unchanged.
json without(std::string_view key) {
  json config = required_value();
  config.erase(std::string(key));
  return config;
}

struct ValueCase {
  const char* name;
  json value;
  const char* message;
};

// Read as a value, the same faults give messages with no position, and wrong shapes get wording of
// their own. For mode, an empty or two-key map expects "map with a single key", and a number or
// array expects "string or map". With hotkey 5 and buffer_size "x" both wrong, the dumped text
// lists keys in name order, so buffer_size comes first and its error is the one given. Thirty-one
// elements say "expected fewer elements", but when the first element is also wrong its error is
// reported instead.
TEST(AppConfigValue, MessagesCarryNoPosition) {
  json two_wrong = required_value();
  two_wrong["hotkey"] = 5;
  two_wrong["buffer_size"] = "x";
  json only_mode = {{"mode", "Both"}};
  json renamed_mode = without("mode");
  renamed_mode["Mode"] = "Both";
  json thirty_one = json::array();
  for (const auto& v : all_values()) thirty_one.push_back(json::parse(v));
  json bad_31st_but_bad_first = thirty_one;
  bad_31st_but_bad_first[0] = 1;

  const ValueCase cases[] = {
      {"null", json(nullptr), "invalid type: null, expected struct AppConfig"},
      {"string", json("Both"), R"(invalid type: string "Both", expected struct AppConfig)"},
      {"only mode", only_mode, "missing field `hotkey`"},
      {"mode and hotkey", json{{"mode", "Both"}, {"hotkey", "x"}}, "missing field `confidence_threshold`"},
      {"no exclusion_list", without("exclusion_list"), "missing field `exclusion_list`"},
      {"Mode", renamed_mode, "missing field `mode`"},
      {"byte order", two_wrong, R"(invalid type: string "x", expected u64)"},
      {"pause_hotkey null", with("pause_hotkey", nullptr), "invalid type: null, expected a string"},
      {"mode auto", with("mode", "auto"), "unknown variant `auto`, expected one of `Auto`, `Manual`, `Both`"},
      {"mode {}", with("mode", json::object()), "invalid value: map, expected map with a single key"},
      {"mode two keys", with("mode", json{{"Auto", nullptr}, {"Both", nullptr}}),
       "invalid value: map, expected map with a single key"},
      {"mode {auto}", with("mode", json{{"auto", nullptr}}),
       "unknown variant `auto`, expected one of `Auto`, `Manual`, `Both`"},
      {"mode {Auto:true}", with("mode", json{{"Auto", true}}), "invalid type: boolean `true`, expected unit"},
      {"mode 0", with("mode", 0), "invalid type: integer `0`, expected string or map"},
      {"mode []", with("mode", json::array()), "invalid type: sequence, expected string or map"},
      {"ui_language", with("ui_language", "english"),
       "unknown variant `english`, expected one of `English`, `Russian`, `Hebrew`, `German`"},
      {"threshold string", with("confidence_threshold", "0.1"), R"(invalid type: string "0.1", expected f32)"},
      {"threshold 1e39", with("confidence_threshold", 1e39), "invalid value: floating point `1e39`, expected f32"},
      // A request text has no infinity ("1e400" is no JSON number); the far side of the range is the edge.
      {"threshold -3.5e38", with("confidence_threshold", -3.5e38), "invalid value: floating point `-3.5e38`, expected f32"},
      {"buffer_size 64.0", with("buffer_size", 64.0), "invalid type: floating point `64.0`, expected u64"},
      {"buffer_size -1", with("buffer_size", -1), "invalid value: integer `-1`, expected u64"},
      {"buffer_size true", with("buffer_size", true), "invalid type: boolean `true`, expected u64"},
      {"trigger 4294967296", with("trigger_settle_ms", 4294967296ULL), "invalid value: integer `4294967296`, expected u32"},
      {"trigger -1", with("trigger_settle_ms", -1), "invalid value: integer `-1`, expected u32"},
      {"exclusion_list [1]", with("exclusion_list", json::array({1})), "invalid type: integer `1`, expected a string"},
      {"exclusion_list string", with("exclusion_list", "a"), R"(invalid type: string "a", expected a sequence)"},
      {"languages null", with("translit_languages", nullptr), "invalid type: null, expected a sequence"},
      {"array of 0", json::array(), "invalid length 0, expected struct AppConfig with 30 elements"},
      {"array of 2", json::array({"Both", "x"}), "invalid length 4, expected struct AppConfig with 30 elements"},
      {"array of 7", json::parse(array_of(7)), "invalid length 7, expected struct AppConfig with 30 elements"},
      {"array of 31", thirty_one, "invalid length 31, expected fewer elements in array"},
      {"array of 31, bad first", bad_31st_but_bad_first, "invalid type: integer `1`, expected string or map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = decode_config(c.value);
    ASSERT_FALSE(config);
    EXPECT_EQ(config.error(), c.message);
  }
}

// A value reads with the same defaults as file text and is kept as given. undo_hotkey stays as
// written, buffer_size 0 and the u32 maximum pass, and translit_languages may mix string and
// one-key-map entries. An integer threshold 1 is written back as 1.0, and 0.35 as 0.35 rather than
// the longer digits of the float's exact value. -0.0 keeps its sign bit, and an eight-element
// array leaves suggestions_max_items at 5.
TEST(AppConfigValue, DecodesWithTheFileDefaultsAndNoMigration) {
  auto config = decode_config(required_value());
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(*config, AppConfig::make_default());

  json value = required_value();
  value["mode"] = {{"Auto", nullptr}};
  value["translit_languages"] = json::array({"Russian", {{"Hebrew", nullptr}}});
  value["undo_hotkey"] = "ctrl+alt+backspace";
  value["spellcheck_accepted_words"] = json::array();
  value["confidence_threshold"] = 1;
  value["buffer_size"] = 0;
  value["trigger_settle_ms"] = 4294967295ULL;
  value["hotkey"] = "";
  config = decode_config(value);
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->mode, SwitchMode::Auto);
  EXPECT_EQ(config->translit_languages, (std::vector<Lang>{Lang::Russian, Lang::Hebrew}));
  EXPECT_EQ(config->undo_hotkey, "ctrl+alt+backspace");
  EXPECT_EQ(config->buffer_size, 0U);
  EXPECT_EQ(config->trigger_settle_ms, 4294967295U);
  EXPECT_EQ(config->hotkey, "");
  EXPECT_NE(config->to_json().find(R"("confidence_threshold":1.0,)"), std::string::npos);

  config = decode_config(with("translit_languages", json::array()));
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->translit_languages.empty());

  config = decode_config(with("confidence_threshold", json::parse("-0.0")));
  ASSERT_TRUE(config);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(config->confidence_threshold), std::bit_cast<std::uint32_t>(-0.0F));

  config = decode_config(with("confidence_threshold", 0.35));
  ASSERT_TRUE(config);
  EXPECT_NE(config->to_json().find(R"("confidence_threshold":0.35,)"), std::string::npos);

  config = decode_config(json::parse(array_of(8)));
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->buffer_size, 8U);
  EXPECT_EQ(config->suggestions_max_items, 5U);
}

// to_json gives compact text in field order, checked against the default fixture held as
// ordered_json, which keeps insertion order where plain json would sort. The quote in the
// exclusion entry must be escaped as nlohmann escapes it, and the reply must decode back to an
// equal record.
TEST(AppConfigValue, ReplyIsCompactInFieldOrder) {
  AppConfig config = AppConfig::make_default();
  config.ui_language = UiLang::Russian;
  config.exclusion_list = {"a\"b"};
  nlohmann::ordered_json expected = tq_test::default_config_value("Russian");
  expected["exclusion_list"] = {"a\"b"};
  EXPECT_EQ(config.to_json(), expected.dump());
  EXPECT_EQ(decode_config(json::parse(config.to_json())), config);
}

}  // namespace
}  // namespace tq::api
