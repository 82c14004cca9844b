/*
 * Times each store load and save, and a plain-C floor for each, as the first call in a process of
 * its own. first_runs writes the shared files once, then in every round spawns this same
 * executable once per table entry, in table order, with --once=NAME --root=ROOT. The child's
 * run_once points XDG_CONFIG_HOME at that root, runs the one entry, and prints its wall and CPU
 * nanoseconds into a pipe the parent reads. The parent then prints per-entry medians and, for each
 * store operation, its median ratio to its floor.
 */
#include "store_first_run.hpp"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "store_fixtures.hpp"
#include "tq/api/config_store.hpp"
#include "tq/api/paths.hpp"
#include "tq/api/user_dictionary.hpp"

extern char** environ;

namespace tq::bench {
namespace {

using namespace tq::api;

// Wall and CPU time of one call, in nanoseconds: the wall time is what the user waits, the disk's
// flush included; the CPU time is what a loaded machine's wait for a core does not blur.
struct Times {
  double wall;
  double cpu;
};

// CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU, so time spent blocked in an fsync or
// waiting for a core is left out; 2 s and 500 ns come out as 2000000500.
double thread_cpu_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// What the timed call needs is made before the clocks start; only the call itself is timed.
template <typename Call>
Times timed(Call call) {
  const double cpu = thread_cpu_ns();
  const auto start = std::chrono::steady_clock::now();
  call();
  const auto wall = std::chrono::steady_clock::now() - start;
  return {static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()),
          thread_cpu_ns() - cpu};
}

struct Operation {
  const char* name;
  const char* floor;  // nullptr: this is a floor
  std::function<Times()> run;
};

const std::vector<Operation>& operations() {
  // Static, so the table is built once per process. Each lambda prepares its inputs before calling
  // timed, so building fixtures such as the 100,000-entry dictionary is not measured.
  static const std::vector<Operation> table{
      {"load_config", "c_read_config", [] { return timed([] { check(load_config().has_value(), "load_config"); }); }},
      {"save_config", "c_write_config",
       [] {
         const AppConfig config = full_config();
         return timed([&] { check(save_config(config).has_value(), "save_config"); });
       }},
      {"dictionary_read", "c_read_100k",
       [] { return timed([] { check(read_user_dictionary().has_value(), "read_user_dictionary"); }); }},
      {"dictionary_write", "c_write_100k",
       [] {
         const UserDictFile dict = big_dictionary();
         return timed([&] { check(write_user_dictionary(dict).has_value(), "write_user_dictionary"); });
       }},
      {"dictionary_read_write", "c_read_write_100k",
       [] {
         // Read and write-back are timed together as one call, against a floor that does the same
         // pair in plain C.
         return timed([] {
           auto dict = read_user_dictionary();
           check(dict.has_value() && write_user_dictionary(*dict).has_value(), "read + write");
         });
       }},
      {"c_read_config", nullptr, [] {
         const std::string path = config_file_path().value().string();
         // An empty read fails the child, so a floor is never timed on a file with nothing in it.
         return timed([&] { check(!c_read(path).empty(), "c_read"); });
       }},
      {"c_read_100k", nullptr, [] {
         const std::string path = user_dictionary_file_path().value().string();
         return timed([&] { check(!c_read(path).empty(), "c_read"); });
       }},
      {"c_read_write_100k", nullptr, [] {
         const std::string path = user_dictionary_file_path().value().string();
         return timed([&] { c_write_fsync_rename(path, c_read(path)); });
       }},
      {"c_write_config", nullptr,
       [] {
         const std::string path = config_file_path().value().string();
         const std::string text = app_config_to_pretty_json(full_config());
         return timed([&] { c_write_fsync_rename(path, text); });
       }},
      {"c_write_100k", nullptr,
       [] {
         const std::string path = user_dictionary_file_path().value().string();
         const std::string text = user_dict_to_pretty_json(big_dictionary());
         return timed([&] { c_write_fsync_rename(path, text); });
       }},
  };
  return table;
}

Times in_fresh_process(const char* self, const char* root, const char* name) {
  int out[2];
  check(::pipe(out) == 0, "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's write end becomes the child's standard output, where run_once prints its two
  // numbers.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string once = std::string("--once=") + name;
  std::string at = std::string("--root=") + root;
  char* argv[] = {const_cast<char*>(self), once.data(), at.data(), nullptr};
  pid_t pid = 0;
  check(::posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0, "posix_spawn");
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  // A child that fails a check exits with status 1, and one given an unknown name exits with 2;
  // either ends the parent here, reporting the operation's name.
  check(::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0, name);
  Times times{};
  // The child prints two whole numbers, for example 1534000 812000, read back as wall and CPU
  // nanoseconds.
  check(std::sscanf(text.c_str(), "%lf %lf", &times.wall, &times.cpu) == 2, name);
  return times;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count takes the mean of the two middle values: {1, 2, 3, 4} gives 2.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int run_once(std::string_view name, const char* root) {
  ::setenv("XDG_CONFIG_HOME", root, 1);
  for (const Operation& operation : operations()) {
    if (operation.name == name) {
      const Times times = operation.run();
      std::printf("%.0f %.0f\n", times.wall, times.cpu);
      return 0;
    }
  }
  std::fprintf(stderr, "store_bench: no operation %.*s\n", static_cast<int>(name.size()), name.data());
  return 2;
}

int first_runs(const char* self, const char* root, int rounds) {
  // The files each read finds, as the console finds them at a start: on disk and in the page cache.
  check(save_config(full_config()).has_value(), "save_config");
  check(write_user_dictionary(big_dictionary()).has_value(), "write_user_dictionary");

  const auto& table = operations();
  std::vector<std::vector<Times>> times(table.size());
  for (int round = 0; round < rounds; ++round) {
    // Within a round every operation and floor runs in turn, so each operation and its floor meet
    // the same machine load.
    for (std::size_t i = 0; i < table.size(); ++i) times[i].push_back(in_fresh_process(self, root, table[i].name));
  }
  std::printf("first run in a fresh process, %d rounds; medians, ratios the median of the per-round ratios\n", rounds);
  std::printf("%-22s %10s %10s  %s\n", "", "wall ms", "CPU ms", "against the floor: wall, CPU");
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The pointer to member picks the wall or the CPU field out of every round's Times.
    const auto column = [&](std::size_t row, double Times::*clock) {
      std::vector<double> values;
      for (const Times& t : times[row]) values.push_back(t.*clock);
      return values;
    };
    std::printf("%-22s %10.3f %10.3f", table[i].name, median(column(i, &Times::wall)) / 1e6,
                median(column(i, &Times::cpu)) / 1e6);
    if (table[i].floor != nullptr) {
      // Each floor name in the table matches an entry, so find_if finds one here.
      const auto floor = std::find_if(table.begin(), table.end(),
                                      [&](const Operation& o) { return std::string_view(o.name) == table[i].floor; });
      const auto f = static_cast<std::size_t>(floor - table.begin());
      const auto ratio = [&](double Times::*clock) {
        std::vector<double> ratios;
        // The ratio is taken within each round and the median taken over those, not the ratio of
        // the medians: 3 ms against a 1 ms floor in one round counts as 3.00.
        for (int r = 0; r < rounds; ++r) ratios.push_back(times[i][r].*clock / times[f][r].*clock);
        return median(ratios);
      };
      std::printf("  %5.2fx %5.2fx %s", ratio(&Times::wall), ratio(&Times::cpu), table[i].floor);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace tq::bench
