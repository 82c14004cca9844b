// The running-process walk, on the machine as it is and with 1,000 extra sleeping processes;
// the bootstrap reply through the command table; "save_user_dictionary" of 100,000 entries as
// the window hands it over: the page's message text read, dispatched, encoded and written to disk;
// and a dictionary loaded and saved back again and again in one process, as a user reloads and saves.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "commands/invoke_dispatch.hpp"
#include "ipc_message.hpp"
#include "process_list.hpp"

namespace {

namespace fs = std::filesystem;

// Times list_running_processes; afterwards it counts the all-digit names under /proc, so
// "processes" is the size of the kernel's table and "names" is how many entries the last walk
// returned.
void walk(benchmark::State& state) {
  std::size_t listed = 0;
  for (auto _ : state) {
    auto list = tq::pro::list_running_processes();
    if (!list) {
      state.SkipWithError(list.error().c_str());
      return;
    }
    listed = list->size();
    benchmark::DoNotOptimize(list);
  }
  std::size_t in_table = 0;
  // Counted after the timed loop, so it shows the process table as it stands at the end of the
  // run.
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) ++in_table;
  }
  state.counters["processes"] = static_cast<double>(in_table);
  state.counters["names"] = static_cast<double>(listed);
}

// Children that sleep until killed; they die with the benchmark should it be killed first.
class SleepingChildren {
 public:
  // A fork that fails returns -1 and is not recorded, so size() can come out below count; the
  // caller checks it.
  explicit SleepingChildren(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        // The child asks for SIGKILL when its parent dies, so sleepers cannot outlive a benchmark
        // that is killed, and then waits in pause forever.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) pause();
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  SleepingChildren(const SleepingChildren&) = delete;
  SleepingChildren& operator=(const SleepingChildren&) = delete;
  // Every child is killed first and only then reaped, so no wait blocks on a child that is still
  // sleeping and none is left a zombie.
  ~SleepingChildren() {
    for (const pid_t pid : pids_) kill(pid, SIGKILL);
    for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  [[nodiscard]] std::size_t size() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

void BM_ProcessWalk(benchmark::State& state) { walk(state); }
BENCHMARK(BM_ProcessWalk)->Unit(benchmark::kMillisecond);

void BM_ProcessWalkWith1000Sleepers(benchmark::State& state) {
  const SleepingChildren children(1000);
  if (children.size() != 1000) {
    state.SkipWithError("could not start 1,000 children");
    return;
  }
  walk(state);
}
BENCHMARK(BM_ProcessWalkWith1000Sleepers)->Unit(benchmark::kMillisecond);

// Builds a request by dumping the nlohmann args to text and parsing that with the project's
// reader; the responder stores the reply body in reply, which must outlive the dispatch.
tq::webview::InvokeRequest request(const std::string& name, const nlohmann::json& args, std::string& reply) {
  return {name, *tq::api::json::Document::parse(args.dump()),
          tq::webview::InvokeResponder([&reply](tq::webview::InvokeReply r) { reply = std::move(r.body); })};
}

// A shared folder with a saved configuration and a 1,000-pair dictionary.
void BM_BootstrapStateDispatch(benchmark::State& state) {
  // A per-process folder set as XDG_CONFIG_HOME, so the commands read and write there and not in
  // the user's own configuration.
  const fs::path root = fs::temp_directory_path() / ("tq-process-bench-" + std::to_string(getpid()));
  fs::create_directories(root);
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  const tq::pro::LaunchOptions options;
  std::string reply;
  // The default config from load_config is given an exclusion list and saved back, so
  // bootstrap_state reads a saved, non-default configuration.
  tq::pro::invoke_dispatch(request("load_config", {}, reply), options);
  nlohmann::json config = nlohmann::json::parse(reply);
  config["exclusion_list"] = {"game.exe", "ide.exe", "terminal.exe"};
  tq::pro::invoke_dispatch(request("save_config", {{"config", config}}, reply), options);
  nlohmann::json entries = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) entries.push_back({{"from", "word" + std::to_string(i)}, {"to", "слово"}});
  tq::pro::invoke_dispatch(request("save_user_dictionary", {{"dict", {{"entries", entries}, {"excluded", {"x"}}}}}, reply),
                           options);

  for (auto _ : state) {
    tq::pro::invoke_dispatch(request("bootstrap_state", nlohmann::json::object(), reply), options);
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  fs::remove_all(root);
}
BENCHMARK(BM_BootstrapStateDispatch)->Unit(benchmark::kMicrosecond);

// The message as the page's bridge posts it: {"cmd":..., "args":{"dict":{"entries":[...],"excluded":[...]}}}.
void BM_SaveDictionaryFromTheWindow(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tq-process-bench-" + std::to_string(getpid()));
  fs::create_directories(root);
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  // Built once, with 100,000 pairs such as {"from":"privet7","to":"привет7"}; each iteration
  // parses the text afresh, then dispatches and saves it.
  std::string message = R"({"cmd":"save_user_dictionary","args":{"dict":{"entries":[)";
  for (int i = 0; i < 100'000; ++i) {
    if (i != 0) message += ',';
    const std::string n = std::to_string(i);
    message += R"({"from":"privet)" + n + R"(","to":"привет)" + n + R"("})";
  }
  message += R"(],"excluded":["term"]}}})";
  const tq::pro::LaunchOptions options;
  std::string reply;
  for (auto _ : state) {
    auto parsed = tq::webview::parse_ipc_message(message);
    if (!parsed) {
      state.SkipWithError(parsed.error().c_str());
      break;
    }
    tq::pro::invoke_dispatch(
        {std::move(parsed->name), std::move(parsed->payload),
         tq::webview::InvokeResponder([&reply](tq::webview::InvokeReply r) { reply = std::move(r.body); })},
        options);
    // A successful save replies with the text null; any other reply is treated as an error and
    // becomes the skip message.
    if (reply != "null") {
      state.SkipWithError(reply.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
  fs::remove_all(root);
}
BENCHMARK(BM_SaveDictionaryFromTheWindow)->Unit(benchmark::kMillisecond);

// "load_user_dictionary" and then "save_user_dictionary" of its reply as the page's message, each
// round in the same process after one untimed round, so that what one call leaves for the next
// counts; load and save are also timed apart (wall time, per round).
void BM_DictionaryReloadAndSave(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tq-process-bench-" + std::to_string(getpid()));
  fs::create_directories(root);
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  const tq::pro::LaunchOptions options;
  // The pair count: 100,000 or 1,000,000, per the registrations below.
  const auto pairs = static_cast<int>(state.range(0));
  std::string message = R"({"cmd":"save_user_dictionary","args":{"dict":{"entries":[)";
  for (int i = 0; i < pairs; ++i) {
    if (i != 0) message += ',';
    const std::string n = std::to_string(i);
    message += R"({"from":"privet)" + n + R"(","to":"привет)" + n + R"("})";
  }
  message += R"(],"excluded":["term"]}}})";
  std::string reply;
  const auto dispatch = [&](std::string_view text) {
    auto parsed = tq::webview::parse_ipc_message(text);
    if (!parsed) return false;
    tq::pro::invoke_dispatch(
        {std::move(parsed->name), std::move(parsed->payload),
         tq::webview::InvokeResponder([&reply](tq::webview::InvokeReply r) { reply = std::move(r.body); })},
        options);
    return true;
  };
  // An untimed save seeds the file, so the first load has a dictionary to return.
  if (!dispatch(message) || reply != "null") {
    state.SkipWithError("save_user_dictionary failed");
    fs::remove_all(root);
    return;
  }
  using clock = std::chrono::steady_clock;
  double load_seconds = 0;
  double save_seconds = 0;
  const auto round = [&](bool timed) {
    const auto start = clock::now();
    // A reply that does not start with '{' counts as a failed load, since the next line wraps it
    // as the dict argument.
    if (!dispatch(R"({"cmd":"load_user_dictionary","args":{}})") || reply.front() != '{') return false;
    const auto loaded = clock::now();
    // The load reply is reused as it stands, so each round saves exactly what the load before it
    // returned.
    message = R"({"cmd":"save_user_dictionary","args":{"dict":)" + reply + "}}";
    const auto saving = clock::now();
    if (!dispatch(message) || reply != "null") return false;
    // Only the two dispatches are summed; building the save message between loaded and saving
    // counts toward neither.
    if (timed) {
      load_seconds += std::chrono::duration<double>(loaded - start).count();
      save_seconds += std::chrono::duration<double>(clock::now() - saving).count();
    }
    return true;
  };
  // The first round is untimed, so load_s and save_s average only rounds that follow an earlier
  // load and save.
  if (!round(false)) state.SkipWithError("load or save failed");
  for (auto _ : state) {
    if (!round(true)) {
      state.SkipWithError("load or save failed");
      break;
    }
  }
  // kAvgIterations divides the summed seconds by the iteration count, giving seconds per round.
  state.counters["load_s"] = benchmark::Counter(load_seconds, benchmark::Counter::kAvgIterations);
  state.counters["save_s"] = benchmark::Counter(save_seconds, benchmark::Counter::kAvgIterations);
  fs::remove_all(root);
}
BENCHMARK(BM_DictionaryReloadAndSave)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
