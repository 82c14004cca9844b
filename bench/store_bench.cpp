// Load and save of the shared files through the store, against a throw-away shared folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tq/api/config_store.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"
#include "tq/api/user_dictionary.hpp"

namespace {

using namespace tq::api;

// Every list filled and every field off its default, so the whole record is read and written.
AppConfig full_config() {
  AppConfig config = AppConfig::make_default();
  config.mode = SwitchMode::Manual;
  config.hotkey = "Ctrl+Alt+Space";
  config.confidence_threshold = 0.37f;
  for (int i = 0; i < 24; ++i) config.exclusion_list.push_back("process-" + std::to_string(i) + ".exe");
  config.hebrew_layout = HebrewLayoutVariant::PhoneticQwerty;
  config.buffer_size = 256;
  config.translit_languages = {Lang::English, Lang::Russian, Lang::Hebrew, Lang::German};
  for (int i = 0; i < 24; ++i) config.spellcheck_accepted_words.push_back("wordform" + std::to_string(i));
  config.trigger_settle_ms = 40;
  return config;
}

UserDictFile big_dictionary() {
  UserDictFile dict;
  dict.entries.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) {
    const std::string n = std::to_string(i);
    dict.entries.push_back({"privet" + n, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82" + n});
  }
  for (int i = 0; i < 1'000; ++i) dict.excluded.push_back("term" + std::to_string(i));
  return dict;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
}

void BM_LoadConfig(benchmark::State& state) {
  check(save_config(full_config()).has_value(), "save_config");
  for (auto _ : state) {
    auto config = load_config();
    benchmark::DoNotOptimize(config);
  }
}
BENCHMARK(BM_LoadConfig);

void BM_SaveConfig(benchmark::State& state) {
  const AppConfig config = full_config();
  for (auto _ : state) check(save_config(config).has_value(), "save_config");
}
BENCHMARK(BM_SaveConfig);

void BM_DictionaryRead100k(benchmark::State& state) {
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");
  for (auto _ : state) {
    auto dict = read_user_dictionary();
    benchmark::DoNotOptimize(dict);
  }
}
BENCHMARK(BM_DictionaryRead100k)->Unit(benchmark::kMillisecond);

void BM_DictionaryWrite100k(benchmark::State& state) {
  const UserDictFile dict = big_dictionary();
  for (auto _ : state) check(write_user_dictionary(dict).has_value(), "write_user_dictionary");
}
BENCHMARK(BM_DictionaryWrite100k)->Unit(benchmark::kMillisecond);

void BM_DictionaryReadWrite100k(benchmark::State& state) {
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");
  for (auto _ : state) {
    auto dict = read_user_dictionary();
    check(dict.has_value() && write_user_dictionary(*dict).has_value(), "read + write");
  }
}
BENCHMARK(BM_DictionaryReadWrite100k)->Unit(benchmark::kMillisecond);

// The file rules alone, on the same 100,000-entry text, to tell disk time from JSON time.
void BM_ReadWholeFile100k(benchmark::State& state) {
  const auto path = user_dictionary_file_path().value();
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");
  for (auto _ : state) {
    auto text = read_whole_file(path);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadWholeFile100k)->Unit(benchmark::kMillisecond);

void BM_WriteWholeFile100k(benchmark::State& state) {
  const auto path = user_dictionary_file_path().value();
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) check(write_whole_file(path, text).has_value(), "write_whole_file");
}
BENCHMARK(BM_WriteWholeFile100k)->Unit(benchmark::kMillisecond);

// The anchor of the write figures: the least a sound replace costs, in plain C calls (open a
// temporary file, write, fsync, close, rename), for the same bytes into the same folder.
void c_write_fsync_rename(const std::string& path, const std::string& text) {
  const std::string temp = path + ".floor.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  check(fd >= 0, "open");
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    check(n > 0, "write");
    done += static_cast<std::size_t>(n);
  }
  check(::fsync(fd) == 0 && ::close(fd) == 0, "fsync + close");
  check(::rename(temp.c_str(), path.c_str()) == 0, "rename");
}

void BM_CFloorConfig(benchmark::State& state) {
  const auto path = config_file_path().value();
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = app_config_to_pretty_json(full_config());
  for (auto _ : state) c_write_fsync_rename(path.string(), text);
}
BENCHMARK(BM_CFloorConfig);

// The anchor of the load figure: the file's bytes read with plain open/read/close.
void BM_CFloorReadConfig(benchmark::State& state) {
  check(save_config(full_config()).has_value(), "save_config");
  const std::string path = config_file_path().value().string();
  char buffer[64 * 1024];
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "open");
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_CFloorReadConfig);

void BM_CFloor100k(benchmark::State& state) {
  const auto path = user_dictionary_file_path().value();
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) c_write_fsync_rename(path.string(), text);
}
BENCHMARK(BM_CFloor100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Never the user's real folder.
  std::string root = (std::filesystem::temp_directory_path() / "tq-store-bench-XXXXXX").string();
  check(::mkdtemp(root.data()) != nullptr, "mkdtemp");
  ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
