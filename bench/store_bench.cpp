// Load and save of the shared files through the store, against a throw-away shared folder, as warm
// loops; and each once in a fresh process:
//
//   store_bench --first_run[=ROUNDS]   each load and save once in a fresh process of its own, taking
//                                      turns with its C floor run the same way (default 15 rounds)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "store_first_run.hpp"
#include "store_fixtures.hpp"

#include "tq/api/config_store.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"
#include "tq/api/user_dictionary.hpp"

namespace {

using namespace tq::api;
using namespace tq::bench;

// Saves the full record once before the loop, so every iteration loads the same populated file;
// DoNotOptimize keeps the loaded result from being dropped as unused.
void BM_LoadConfig(benchmark::State& state) {
  check(save_config(full_config()).has_value(), "save_config");
  for (auto _ : state) {
    auto config = load_config();
    benchmark::DoNotOptimize(config);
  }
}
BENCHMARK(BM_LoadConfig);

// The record is built before the loop so that only the save is timed; check ends the whole process
// with status 1 on the first failed save.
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

// Each iteration loads the file and writes back exactly what it loaded, so the next iteration
// reads the same content.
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
  // The file is written through the store first, so the raw read sees exactly the bytes the store
  // itself would parse.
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
  // The folder is made here because this benchmark writes without the store, and with a benchmark
  // filter no earlier store call may have created it.
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) check(write_whole_file(path, text).has_value(), "write_whole_file");
}
BENCHMARK(BM_WriteWholeFile100k)->Unit(benchmark::kMillisecond);

// The config rendered as pretty JSON, written with the plain open, write, fsync, close and rename
// sequence; BM_SaveConfig's time set against this one shows the store's cost above the floor.
void BM_CFloorConfig(benchmark::State& state) {
  const auto path = config_file_path().value();
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = app_config_to_pretty_json(full_config());
  for (auto _ : state) c_write_fsync_rename(path.string(), text);
}
BENCHMARK(BM_CFloorConfig);

void BM_CFloorReadConfig(benchmark::State& state) {
  // Saved first because c_read exits the process when the file cannot be opened.
  check(save_config(full_config()).has_value(), "save_config");
  const std::string path = config_file_path().value().string();
  for (auto _ : state) benchmark::DoNotOptimize(c_read(path));
}
BENCHMARK(BM_CFloorReadConfig);

void BM_CFloor100k(benchmark::State& state) {
  const auto path = user_dictionary_file_path().value();
  check(create_dir_all(path.parent_path()).has_value(), "create_dir_all");
  const std::string text = user_dict_to_pretty_json(big_dictionary());
  for (auto _ : state) c_write_fsync_rename(path.string(), text);
}
BENCHMARK(BM_CFloor100k)->Unit(benchmark::kMillisecond);

void BM_CFloorRead100k(benchmark::State& state) {
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");
  const std::string path = user_dictionary_file_path().value().string();
  for (auto _ : state) benchmark::DoNotOptimize(c_read(path));
}
BENCHMARK(BM_CFloorRead100k)->Unit(benchmark::kMillisecond);

// The floor of a read + write: the bytes read and written back.
void BM_CFloorReadWrite100k(benchmark::State& state) {
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");
  const std::string path = user_dictionary_file_path().value().string();
  // The bytes just read are the bytes written back, so the file keeps the same content on every
  // iteration.
  for (auto _ : state) c_write_fsync_rename(path, c_read(path));
}
BENCHMARK(BM_CFloorReadWrite100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  // A child started by first_runs arrives with exactly these two arguments. It is dispatched
  // before any temporary folder is made, so it works in the parent's folder; for
  // --once=load_config, substr(7) leaves load_config.
  if (argc == 3 && first.starts_with("--once=") && std::string_view(argv[2]).starts_with("--root=")) {
    return run_once(first.substr(7), argv[2] + 7);
  }

  // Never the user's real folder.
  std::string root = (std::filesystem::temp_directory_path() / "tq-store-bench-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in root's own buffer, so root names the created folder
  // afterwards; every store call below finds its files under it through XDG_CONFIG_HOME.
  check(::mkdtemp(root.data()) != nullptr, "mkdtemp");
  ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);

  int status = 0;
  if (first == "--first_run" || first.starts_with("--first_run=")) {
    // --first_run= is 12 characters, so anything longer carries a count: --first_run=20 gives 20.
    // An unparsable count gives 0, and a zero or negative count falls back to 15 below.
    const int rounds = first.size() > 12 ? std::atoi(argv[1] + 12) : 15;
    // /proc/self/exe lets the children be spawned from this same binary without knowing where it
    // lies.
    status = first_runs("/proc/self/exe", root.c_str(), rounds > 0 ? rounds : 15);
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  std::filesystem::remove_all(root);
  return status;
}
