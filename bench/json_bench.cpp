// JSON layer: configuration text parse and write, skipping a large unknown value, and the
// 100,000-entry dictionary in its file, value and reply forms.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/runtime_records.hpp"

namespace {

using namespace tq::api;

AppConfig full_config() {
  AppConfig config = AppConfig::make_default();
  config.exclusion_list = {"game.exe", "putty.exe", "code.exe", "keepass.exe"};
  config.spellcheck_accepted_words = {"Quorvel", "ёжик", "שלום"};
  config.translit_languages = {Lang::Russian, Lang::Hebrew, Lang::German};
  config.confidence_threshold = 0.35F;
  return config;
}

void BM_ConfigParse(benchmark::State& state) {
  const std::string text = app_config_to_pretty_json(full_config());
  for (auto _ : state) benchmark::DoNotOptimize(parse_app_config_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConfigParse);

void BM_ConfigWrite(benchmark::State& state) {
  const AppConfig config = full_config();
  for (auto _ : state) benchmark::DoNotOptimize(app_config_to_pretty_json(config));
}
BENCHMARK(BM_ConfigWrite);

void BM_ConfigParseAndWrite(benchmark::State& state) {
  const std::string text = app_config_to_pretty_json(full_config());
  for (auto _ : state) benchmark::DoNotOptimize(app_config_to_pretty_json(*parse_app_config_text(text)));
}
BENCHMARK(BM_ConfigParseAndWrite);

// About 1 MB under an unknown key: a wide array of mixed nested records, then a 10,000-deep array.
std::string megabyte_config() {
  std::string text = app_config_to_pretty_json(full_config());
  text.pop_back();
  text += ",\n  \"history\": [";
  for (int i = 0; text.size() < 1'000'000 - 20'000; ++i) {
    if (i != 0) text += ',';
    text += R"({"id":)" + std::to_string(i) +
            R"(,"score":-0.5e-3,"tags":["a","\u00e9\n",true,null],"nested":{"k":[[1,2],[3,{"z":"ok"}]]}})";
  }
  text += "],\n  \"deep\": " + std::string(10'000, '[') + std::string(10'000, ']') + "\n}";
  return text;
}

void BM_SkipLargeUnknownValue(benchmark::State& state) {
  const std::string text = megabyte_config();
  if (!parse_app_config_text(text)) state.SkipWithError("megabyte config did not load");
  for (auto _ : state) benchmark::DoNotOptimize(parse_app_config_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SkipLargeUnknownValue)->Unit(benchmark::kMillisecond);

UserDictFile big_dictionary() {
  UserDictFile dict;
  dict.entries.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) {
    dict.entries.push_back({"привет" + std::to_string(i), "privet" + std::to_string(i)});
  }
  for (int i = 0; i < 1'000; ++i) dict.excluded.push_back("term" + std::to_string(i));
  return dict;
}

void BM_DictionaryParse(benchmark::State& state) {
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) benchmark::DoNotOptimize(parse_user_dict_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DictionaryParse)->Unit(benchmark::kMillisecond);

void BM_DictionaryWrite(benchmark::State& state) {
  const UserDictFile dict = big_dictionary();
  for (auto _ : state) benchmark::DoNotOptimize(user_dict_to_pretty_json(dict));
}
BENCHMARK(BM_DictionaryWrite)->Unit(benchmark::kMillisecond);

void BM_DictionaryParseAndWrite(benchmark::State& state) {
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) benchmark::DoNotOptimize(user_dict_to_pretty_json(*parse_user_dict_text(text)));
}
BENCHMARK(BM_DictionaryParseAndWrite)->Unit(benchmark::kMillisecond);

void BM_DictionaryDecodeValue(benchmark::State& state) {
  const nlohmann::json value = nlohmann::json::parse(big_dictionary().to_json());
  for (auto _ : state) benchmark::DoNotOptimize(UserDictFile::from_json(value));
}
BENCHMARK(BM_DictionaryDecodeValue)->Unit(benchmark::kMillisecond);

void BM_BootstrapReply(benchmark::State& state) {
  BootstrapState bootstrap{full_config(), state.range(0) != 0 ? big_dictionary() : UserDictFile{},
                           RuntimeInfo{"linux", "/opt/quorvel", "/home/u/.config/Quorvel/config.json",
                                       "/home/u/.config/Quorvel/dictionary_custom.json", "/opt/quorvel/model.onnx",
                                       "/opt/quorvel/charmap.json", true, true}};
  for (auto _ : state) benchmark::DoNotOptimize(bootstrap_state_to_json(bootstrap));
}
BENCHMARK(BM_BootstrapReply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
