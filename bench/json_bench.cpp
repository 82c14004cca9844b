// JSON layer: each shared file's text parsed into its record and written back, as MB/s, with the
// same texts read into the same records through simdjson's on-demand API beside it as the yardstick
// of a fast C++ reader. Also: the dictionary from an argument value, the UTF-8 check of a whole
// file and the bootstrap reply.
//
//   json_bench --write_inputs=DIR   writes the benchmark texts to DIR and exits, so that a reader
//                                   outside this program can be timed on the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/json/utf8.hpp"
#include "tq/api/json/value.hpp"
#include "tq/api/runtime_records.hpp"

namespace {

using namespace tq::api;
namespace od = simdjson::ondemand;

// The default configuration with its list fields filled, including Cyrillic and Hebrew words, so
// parse and write rows handle non-ASCII strings and non-empty arrays, not only default values.
AppConfig full_config() {
  AppConfig config = AppConfig::make_default();
  config.exclusion_list = {"game.exe", "putty.exe", "code.exe", "keepass.exe"};
  config.spellcheck_accepted_words = {"Quorvel", "ёжик", "שלום"};
  config.translit_languages = {Lang::Russian, Lang::Hebrew, Lang::German};
  config.confidence_threshold = 0.35F;
  return config;
}

// About 1 MB under an unknown key: a wide array of mixed nested records, then a 10,000-deep array.
std::string megabyte_config() {
  std::string text = app_config_to_pretty_json(full_config());
  // The last character is removed and the closing brace added back at the end, so the new members
  // sit inside the same top-level object.
  text.pop_back();
  text += ",\n  \"history\": [";
  // Records are added until the text passes 980,000 bytes; the deep array and closing brace add
  // about 20,000 more, for roughly 1 MB. Each record carries a negative exponent, an escaped é and
  // newline, booleans, null and four levels of nesting.
  for (int i = 0; text.size() < 1'000'000 - 20'000; ++i) {
    if (i != 0) text += ',';
    text += R"({"id":)" + std::to_string(i) +
            R"(,"score":-0.5e-3,"tags":["a","\u00e9\n",true,null],"nested":{"k":[[1,2],[3,{"z":"ok"}]]}})";
  }
  // 10,000 nested empty arrays: the reader has to skip this unknown member too, so a depth limit
  // below that makes the load fail and BM_SkipLargeUnknownValue stop with an error.
  text += "],\n  \"deep\": " + std::string(10'000, '[') + std::string(10'000, ']') + "\n}";
  return text;
}

// 100,000 pairs, each word+i mapped to "privet"+i, plus 1,000 excluded terms; the word parameter
// lets the UTF-8 rows swap the default word for ASCII or three-byte characters while keeping the
// same layout.
UserDictFile big_dictionary(const std::string& word = "привет") {
  UserDictFile dict;
  dict.entries.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) {
    dict.entries.push_back({word + std::to_string(i), "privet" + std::to_string(i)});
  }
  for (int i = 0; i < 1'000; ++i) dict.excluded.push_back("term" + std::to_string(i));
  return dict;
}

// As the runtime writes it: indented, every key present.
const std::string& status_text() {
  // Every key is present, with mode and process_id non-null, so od_status takes the enum and the
  // 32-bit pid paths rather than the null ones.
  static const std::string text =
      "{\n  \"is_running\": true,\n  \"is_paused\": false,\n  \"mode\": \"Auto\",\n  \"backend\": \"onnx-cpu\",\n"
      "  \"process_id\": 48213,\n  \"updated_at_unix_ms\": 1765843200123\n}";
  return text;
}

// Each text is a function-local static built on first use, so the costly megabyte and dictionary
// builds happen once, outside every timed loop, and all rows and write_inputs see identical bytes.
const std::string& config_text() {
  static const std::string text = app_config_to_pretty_json(full_config());
  return text;
}
const std::string& megabyte_text() {
  static const std::string text = megabyte_config();
  return text;
}
const std::string& dictionary_text() {
  static const std::string text = user_dict_to_pretty_json(big_dictionary());
  return text;
}

// Throughput is measured against the size of a text; a write row is credited with the size of the
// text it produces, so write MB/s compares directly with parse MB/s.
void set_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// ---- the project's reader and writer ----
// The parse rows read the text as the store does: "config.json" and "runtime_status.json" after
// the whole-file read has checked the UTF-8, the dictionary with its UTF-8 checked as it is read.
constexpr auto kChecked = tq::api::json::Utf8Text::Checked;
constexpr auto kUnchecked = tq::api::json::Utf8Text::Unchecked;

void BM_ConfigParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_app_config_text(config_text(), kChecked));
  set_bytes(state, config_text().size());
}
BENCHMARK(BM_ConfigParse);

void BM_ConfigWrite(benchmark::State& state) {
  const AppConfig config = full_config();
  for (auto _ : state) benchmark::DoNotOptimize(app_config_to_pretty_json(config));
  // config_text is the pretty text the same writer made from the same record, so its size equals
  // each iteration's output.
  set_bytes(state, config_text().size());
}
BENCHMARK(BM_ConfigWrite);

void BM_ConfigParseAndWrite(benchmark::State& state) {
  // One round trip per iteration: the parsed record is written straight back, so this row costs
  // about parse plus write.
  for (auto _ : state) benchmark::DoNotOptimize(app_config_to_pretty_json(*parse_app_config_text(config_text(), kChecked)));
  set_bytes(state, config_text().size());
}
BENCHMARK(BM_ConfigParseAndWrite);

void BM_SkipLargeUnknownValue(benchmark::State& state) {
  // Checked once before timing, so a text the reader rejects is reported as an error instead of
  // timing a fast failure; the dictionary and UTF-8 rows below do the same.
  if (!parse_app_config_text(megabyte_text(), kChecked)) state.SkipWithError("megabyte config did not load");
  for (auto _ : state) benchmark::DoNotOptimize(parse_app_config_text(megabyte_text(), kChecked));
  set_bytes(state, megabyte_text().size());
}
BENCHMARK(BM_SkipLargeUnknownValue)->Unit(benchmark::kMillisecond);

// The dictionary in the layouts a user's file comes in: as the console saves it, compact (as
// most other programs write JSON), and the saved layout with CRLF line ends (a Windows editor).
const std::string& compact_dictionary_text() {
  static const std::string text = big_dictionary().to_json();
  return text;
}
const std::string& crlf_dictionary_text() {
  // Inserts '\r' before each '\n', so every line end of the saved layout becomes CRLF and the text
  // grows by one byte per line.
  static const std::string text = [] {
    std::string crlf;
    for (const char c : dictionary_text()) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return crlf;
  }();
  return text;
}

void BM_DictionaryParse(benchmark::State& state, const std::string& (*text)()) {
  if (!parse_user_dict_text(text(), kUnchecked)) state.SkipWithError("dictionary did not load");
  for (auto _ : state) benchmark::DoNotOptimize(parse_user_dict_text(text(), kUnchecked));
  set_bytes(state, text().size());
}
// BENCHMARK_CAPTURE passes the text getter as the extra argument, so one function times all three
// layouts, reported under the names own, compact and crlf.
BENCHMARK_CAPTURE(BM_DictionaryParse, own, dictionary_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DictionaryParse, compact, compact_dictionary_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DictionaryParse, crlf, crlf_dictionary_text)->Unit(benchmark::kMillisecond);

void BM_DictionaryWrite(benchmark::State& state) {
  const UserDictFile dict = big_dictionary();
  for (auto _ : state) benchmark::DoNotOptimize(user_dict_to_pretty_json(dict));
  // The output of one write is dictionary_text itself, so its size is the bytes produced per
  // iteration.
  set_bytes(state, dictionary_text().size());
}
BENCHMARK(BM_DictionaryWrite)->Unit(benchmark::kMillisecond);

void BM_DictionaryParseAndWrite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(user_dict_to_pretty_json(*parse_user_dict_text(dictionary_text(), kUnchecked)));
  set_bytes(state, dictionary_text().size());
}
BENCHMARK(BM_DictionaryParseAndWrite)->Unit(benchmark::kMillisecond);

void BM_StatusParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_runtime_status_text(status_text(), kChecked));
  set_bytes(state, status_text().size());
}
BENCHMARK(BM_StatusParse);

// The UTF-8 check of every whole-file read, on the dictionary as saved and with its words in ASCII
// and in three-byte characters instead.
const std::string& ascii_dictionary_text() {
  // With "privet" in place of the default word, every entry is ASCII on both sides, so the check
  // sees only one-byte characters.
  static const std::string text = user_dict_to_pretty_json(big_dictionary("privet"));
  return text;
}
const std::string& cjk_dictionary_text() {
  // Each source word is four three-byte characters while the target side stays ASCII, so the text
  // mixes both widths.
  static const std::string text = user_dict_to_pretty_json(big_dictionary("你好世界"));
  return text;
}

void BM_Utf8Check(benchmark::State& state, const std::string& (*text)()) {
  if (!tq::api::json::is_valid_utf8(text())) state.SkipWithError("text is not UTF-8");
  for (auto _ : state) benchmark::DoNotOptimize(tq::api::json::is_valid_utf8(text()));
  set_bytes(state, text().size());
}
BENCHMARK_CAPTURE(BM_Utf8Check, dictionary, dictionary_text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Utf8Check, dictionary_ascii, ascii_dictionary_text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Utf8Check, dictionary_cjk, cjk_dictionary_text)->Unit(benchmark::kMicrosecond);

// The yardstick: simdjson's own UTF-8 validation over the same texts.
void BM_Utf8Check_simdjson(benchmark::State& state, const std::string& (*text)()) {
  // simdjson takes a pointer and a length, so the string is passed as data and size.
  if (!simdjson::validate_utf8(text().data(), text().size())) state.SkipWithError("text is not UTF-8");
  for (auto _ : state) benchmark::DoNotOptimize(simdjson::validate_utf8(text().data(), text().size()));
  set_bytes(state, text().size());
}
BENCHMARK_CAPTURE(BM_Utf8Check_simdjson, dictionary, dictionary_text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Utf8Check_simdjson, dictionary_ascii, ascii_dictionary_text)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Utf8Check_simdjson, dictionary_cjk, cjk_dictionary_text)->Unit(benchmark::kMicrosecond);

// The dictionary as the page sends it to "save_user_dictionary": the request text read into a
// value, then the value decoded into the record; and the same text read by nlohmann for scale.
const std::string& dictionary_request_text() {
  // The compact to_json text wrapped in the cmd/args shape of a page message, so both readers
  // below parse the full request rather than the bare dictionary.
  static const std::string text = R"({"cmd":"save_user_dictionary","args":{"dict":)" + big_dictionary().to_json() + "}}";
  return text;
}

void BM_DictionaryRequestRead(benchmark::State& state) {
  for (auto _ : state) {
    // Reads the whole request into a value tree only; turning args.dict into a record is timed
    // apart in BM_DictionaryDecodeValue.
    auto document = tq::api::json::Document::parse(dictionary_request_text());
    benchmark::DoNotOptimize(document);
  }
  set_bytes(state, dictionary_request_text().size());
}
BENCHMARK(BM_DictionaryRequestRead)->Unit(benchmark::kMillisecond);

void BM_DictionaryRequestRead_nlohmann(benchmark::State& state) {
  // nlohmann builds its own tree from the same bytes, with no record decoding after it, so it
  // lines up with BM_DictionaryRequestRead.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(dictionary_request_text()));
  set_bytes(state, dictionary_request_text().size());
}
BENCHMARK(BM_DictionaryRequestRead_nlohmann)->Unit(benchmark::kMillisecond);

void BM_DictionaryDecodeValue(benchmark::State& state) {
  // The text is parsed once, outside the loop, so only from_json is timed; args and dict are
  // present because dictionary_request_text always puts them there.
  const auto document = tq::api::json::Document::parse(dictionary_request_text());
  const auto value = *document->root().find("args")->find("dict");
  for (auto _ : state) benchmark::DoNotOptimize(UserDictFile::from_json(value));
}
BENCHMARK(BM_DictionaryDecodeValue)->Unit(benchmark::kMillisecond);

void BM_BootstrapReply(benchmark::State& state) {
  // range(0) selects the dictionary: Arg(0) times the reply with an empty one and Arg(1) with the
  // 100,000-pair one, so the pair of rows shows what the dictionary adds.
  BootstrapState bootstrap{full_config(), state.range(0) != 0 ? big_dictionary() : UserDictFile{},
                           RuntimeInfo{"linux", "/opt/quorvel", "/home/u/.config/Quorvel/config.json",
                                       "/home/u/.config/Quorvel/dictionary_custom.json", "/opt/quorvel/model.onnx",
                                       "/opt/quorvel/charmap.json", true, true}};
  for (auto _ : state) benchmark::DoNotOptimize(bootstrap_state_to_json(bootstrap));
}
BENCHMARK(BM_BootstrapReply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- the same texts into the same records through simdjson (on-demand) ----
// Only what the records need is checked: unknown keys are skipped, enumerations are matched by
// name, and an error ends the read. It has no messages with positions and does not look past the
// record for trailing characters.

template <typename E, std::size_t N>
bool od_enum(od::value value, const std::array<std::string_view, N>& names, E& out) {
  // Maps a JSON string to the enum by its index in names: with kModes, "Manual" becomes
  // static_cast<E>(1). A non-string value or an unknown name returns false.
  std::string_view name;
  // simdjson's get returns an error code that is non-zero on failure, hence the truth test here
  // and in every reader below.
  if (value.get_string().get(name)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

bool od_string(od::value value, std::string& out) {
  std::string_view text;
  if (value.get_string().get(text)) return false;
  // Copied into the record because the view points into memory the parser owns.
  out.assign(text);
  return true;
}

bool od_strings(od::value value, std::vector<std::string>& out) {
  od::array items;
  if (value.get_array().get(items)) return false;
  // Cleared first so that reading into a record that already holds items replaces them instead of
  // appending.
  out.clear();
  for (auto item : items) {
    od::value v;
    // Each item is read straight into a new back slot; any item that is not a string ends the
    // whole read with false.
    if (item.get(v) || !od_string(v, out.emplace_back())) return false;
  }
  return true;
}

// Order must follow the enumerators' values, since od_enum casts the position: "Both" at index 2
// becomes the enumerator with value 2.
constexpr std::array<std::string_view, 3> kModes{"Auto", "Manual", "Both"};
constexpr std::array<std::string_view, 3> kLayouts{"Si1452Classic", "Si1452v2Arkan", "PhoneticQwerty"};
constexpr std::array<std::string_view, 4> kLangs{"English", "Russian", "Hebrew", "German"};

// Handles one top-level member by key: a known key with a value of the wrong type returns false
// and ends the read, while an unknown key returns true without touching v.
bool od_config_field(std::string_view key, od::value v, AppConfig& c) {
  auto boolean = [&](bool& out) { return !v.get_bool().get(out); };
  // get_uint64 fails for negative or fractional numbers, so a buffer_size of -1 or 2.5 ends the
  // read.
  auto u64 = [&](std::uint64_t& out) { return !v.get_uint64().get(out); };
  if (key == "mode") return od_enum(v, kModes, c.mode);
  if (key == "hotkey") return od_string(v, c.hotkey);
  if (key == "pause_hotkey") return od_string(v, c.pause_hotkey);
  if (key == "undo_hotkey") return od_string(v, c.undo_hotkey);
  if (key == "confidence_threshold") {
    double d = 0;
    // Read as a double, then narrowed, so 0.35 in the text becomes the float nearest to the double
    // 0.35.
    if (v.get_double().get(d)) return false;
    c.confidence_threshold = static_cast<float>(d);
    return true;
  }
  if (key == "exclusion_list") return od_strings(v, c.exclusion_list);
  if (key == "hebrew_layout") return od_enum(v, kLayouts, c.hebrew_layout);
  if (key == "buffer_size") return u64(c.buffer_size);
  if (key == "dictionary_enabled") return boolean(c.dictionary_enabled);
  if (key == "auto_switch_layout") return boolean(c.auto_switch_layout);
  if (key == "translit_hotkey") return od_string(v, c.translit_hotkey);
  if (key == "suggestion_hotkey") return od_string(v, c.suggestion_hotkey);
  if (key == "suggestion_toggle_hotkey") return od_string(v, c.suggestion_toggle_hotkey);
  if (key == "suggestion_up_hotkey") return od_string(v, c.suggestion_up_hotkey);
  if (key == "suggestion_down_hotkey") return od_string(v, c.suggestion_down_hotkey);
  if (key == "accept_word_hotkey") return od_string(v, c.accept_word_hotkey);
  if (key == "translit_languages") {
    od::array items;
    if (v.get_array().get(items)) return false;
    c.translit_languages.clear();
    for (auto item : items) {
      od::value lang;
      // Each language gets a new slot through emplace_back, which od_enum fills; an unknown
      // language name ends the read.
      if (item.get(lang) || !od_enum(lang, kLangs, c.translit_languages.emplace_back())) return false;
    }
    return true;
  }
  if (key == "translit_phrase_mode") return boolean(c.translit_phrase_mode);
  if (key == "overlay_badge") return boolean(c.overlay_badge);
  if (key == "suggestions_enabled") return boolean(c.suggestions_enabled);
  if (key == "live_translit_enabled") return boolean(c.live_translit_enabled);
  if (key == "suggestions_max_items") return u64(c.suggestions_max_items);
  if (key == "ui_language") return od_enum(v, kLangs, c.ui_language);
  if (key == "smart_capitalize") return boolean(c.smart_capitalize);
  if (key == "fix_icaps") return boolean(c.fix_icaps);
  if (key == "spellcheck_accepted_words") return od_strings(v, c.spellcheck_accepted_words);
  if (key == "dictionary_picker_hotkey") return od_string(v, c.dictionary_picker_hotkey);
  if (key == "wordforms_picker_hotkey") return od_string(v, c.wordforms_picker_hotkey);
  if (key == "silent_start") return boolean(c.silent_start);
  if (key == "trigger_settle_ms") {
    std::uint64_t ms = 0;
    // A value above 0xFFFFFFFF does not fit the 32-bit field, so 4294967296 ends the read instead
    // of wrapping to 0.
    if (v.get_uint64().get(ms) || ms > 0xFFFFFFFFU) return false;
    c.trigger_settle_ms = static_cast<std::uint32_t>(ms);
    return true;
  }
  return true;  // unknown: skipped when the loop moves on
}

// Calls on_member(key, value) for each member of the text's top-level object; false on any error.
template <typename OnMember>
bool od_members(od::parser& parser, const simdjson::padded_string& text, OnMember on_member) {
  od::document doc;
  od::object object;
  // iterate only indexes the text; values are parsed as on_member asks for them. A root that is
  // not an object, an array for example, returns false.
  if (parser.iterate(text).get(doc) || doc.get_object().get(object)) return false;
  for (auto field : object) {
    std::string_view key;
    od::value v;
    if (field.unescaped_key().get(key) || field.value().get(v) || !on_member(key, v)) return false;
  }
  return true;
}

bool od_config(od::parser& parser, const simdjson::padded_string& text, AppConfig& c) {
  return od_members(parser, text, [&](std::string_view key, od::value v) { return od_config_field(key, v, c); });
}

// The same list as the project's reader fills it: the texts copied into the list's buffer.
bool od_entries(od::value v, DictEntryList& entries) {
  od::array items;
  if (v.get_array().get(items)) return false;
  entries.clear();
  for (auto item : items) {
    od::object entry;
    if (item.get_object().get(entry)) return false;
    DictEntry e;
    for (auto member : entry) {
      std::string_view name;
      od::value text_value;
      if (member.unescaped_key().get(name) || member.value().get(text_value)) return false;
      // Points at the record field for "from" or "to"; for any other key the value is passed over
      // unread.
      std::string_view* field = name == "from" ? &e.from : name == "to" ? &e.to : nullptr;
      // The string is read as a view straight into e; an entry lacking "from" or "to" keeps that
      // view empty and is still added.
      if (field != nullptr && text_value.get_string().get(*field)) return false;
    }
    entries.push_back(e);
  }
  return true;
}

bool od_dictionary(od::parser& parser, const simdjson::padded_string& text, UserDictFile& d) {
  return od_members(parser, text, [&](std::string_view key, od::value v) {
    if (key == "excluded") return od_strings(v, d.excluded);
    if (key == "entries") return od_entries(v, d.entries);
    return true;
  });
}

bool od_status(od::parser& parser, const simdjson::padded_string& text, RuntimeStatus& s) {
  // Same pattern for the status record: unknown keys are skipped, and mode and process_id accept
  // null, which resets their optional.
  return od_members(parser, text, [&](std::string_view key, od::value v) {
    if (key == "is_running") return !v.get_bool().get(s.is_running);
    if (key == "is_paused") return !v.get_bool().get(s.is_paused);
    if (key == "backend") return od_string(v, s.backend);
    if (key == "updated_at_unix_ms") return !v.get_uint64().get(s.updated_at_unix_ms);
    if (key == "mode") {
      if (v.is_null()) {
        s.mode.reset();
        return true;
      }
      // emplace gives od_enum a slot to write into; a name outside kModes ends the read with
      // false.
      return od_enum(v, kModes, s.mode.emplace());
    }
    if (key == "process_id") {
      if (v.is_null()) {
        s.process_id.reset();
        return true;
      }
      std::uint64_t pid = 0;
      // A pid above 32 bits ends the read; on success the branch falls through to the final return
      // true.
      if (v.get_uint64().get(pid) || pid > 0xFFFFFFFFU) return false;
      s.process_id = static_cast<std::uint32_t>(pid);
    }
    return true;
  });
}

// A fresh record per iteration, so each read starts from default values; the one parser is reused,
// so its buffers are allocated on the first read only.
template <typename R, typename Read>
void simdjson_rows(benchmark::State& state, const std::string& source, Read read) {
  // The copy into a padded_string, which simdjson requires for its reads near the end of the
  // input, is made once outside the loop, so the rows time only the read.
  const simdjson::padded_string text(source);
  od::parser parser;
  for (auto _ : state) {
    R record{};
    // Any failure skips the whole row with an error rather than timing a partial read.
    if (!read(parser, text, record)) {
      state.SkipWithError("simdjson could not read the text");
      return;
    }
    benchmark::DoNotOptimize(record);
  }
  set_bytes(state, source.size());
}

void BM_ConfigParse_simdjson(benchmark::State& state) { simdjson_rows<AppConfig>(state, config_text(), od_config); }
BENCHMARK(BM_ConfigParse_simdjson);

// The on-demand reader passes over the unknown "history" and "deep" members without building them,
// which is the cost this row sets beside BM_SkipLargeUnknownValue.
void BM_SkipLargeUnknownValue_simdjson(benchmark::State& state) {
  simdjson_rows<AppConfig>(state, megabyte_text(), od_config);
}
BENCHMARK(BM_SkipLargeUnknownValue_simdjson)->Unit(benchmark::kMillisecond);

void BM_DictionaryParse_simdjson(benchmark::State& state, const std::string& (*text)()) {
  simdjson_rows<UserDictFile>(state, text(), od_dictionary);
}
BENCHMARK_CAPTURE(BM_DictionaryParse_simdjson, own, dictionary_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DictionaryParse_simdjson, compact, compact_dictionary_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DictionaryParse_simdjson, crlf, crlf_dictionary_text)->Unit(benchmark::kMillisecond);

void BM_StatusParse_simdjson(benchmark::State& state) { simdjson_rows<RuntimeStatus>(state, status_text(), od_status); }
BENCHMARK(BM_StatusParse_simdjson);

// Writes in binary mode so the bytes on disk, CRLF included, equal the timed texts; the first file
// that cannot be written ends the program with exit code 1.
int write_inputs(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const std::string*> files[] = {
      {"config.json", &config_text()},
      {"config_1mb.json", &megabyte_text()},
      {"dictionary_custom.json", &dictionary_text()},
      {"dictionary_compact.json", &compact_dictionary_text()},
      {"dictionary_crlf.json", &crlf_dictionary_text()},
      {"runtime_status.json", &status_text()},
  };
  for (const auto& [name, text] : files) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view option = "--write_inputs=";
  for (int i = 1; i < argc; ++i) {
    // Handled before benchmark::Initialize sees the arguments; when the option is present, the
    // program writes the files and exits without running any benchmark.
    if (std::string_view(argv[i]).starts_with(option)) return write_inputs(argv[i] + option.size());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
