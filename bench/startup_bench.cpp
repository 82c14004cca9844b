// Start-up time and memory of web-view programs, measured from outside:
//   startup_bench <runs> <program> [<program>...]
// With several programs the runs take turns (first, second, ..., first, ...), so that the load
// of a shared machine falls on all of them alike; each later program is also given as a ratio
// to the first, its anchor.
// Each run gets a fresh shared folder holding "config.json" and "runtime_status.json"; the time
// from fork to the first file opened or created in that folder is the time to the page's first
// IPC request (every command the page sends at load reads one of them). Two seconds later the
// proportional set size (PSS) and RSS of the program and all its helper processes are summed.
// Needs a display (run under xvfb-run).
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<int, int> parent_table() {
  std::map<int, int> parents;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    int ppid = 0;
    rest >> state >> ppid;
    parents[std::stoi(name)] = ppid;
  }
  return parents;
}

// kB of Pss and Rss summed over `root` and its descendants.
std::pair<long, long> tree_memory(int root) {
  const auto parents = parent_table();
  long pss = 0, rss = 0;
  for (const auto& [pid, ppid] : parents) {
    int p = pid;
    while (p > 1 && p != root) {
      auto it = parents.find(p);
      p = it == parents.end() ? 0 : it->second;
    }
    if (p != root) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value;
    std::string unit;
    while (in >> key) {
      if (key == "Rss:" || key == "Pss:") {
        in >> value >> unit;
        (key == "Rss:" ? rss : pss) += value;
      } else {
        std::getline(in, unit);
      }
    }
  }
  return {pss, rss};
}

struct Sample {
  double first_ipc_ms;
  long pss_kb;
  long rss_kb;
};

// One start of `program`: none when it made no IPC request within 30 s.
std::optional<Sample> run_once(const char* program) {
  char tmpl[] = "/tmp/tq-bench-XXXXXX";
  const fs::path home = mkdtemp(tmpl);
  const fs::path shared = home / "Quorvel";
  fs::create_directories(shared);
  std::ofstream(shared / "runtime_status.json") << "{\"is_running\":true,\"is_paused\":false,\"mode\":\"Auto\","
                                                   "\"backend\":\"bench\",\"process_id\":1,\"updated_at_unix_ms\":0}";
  std::ofstream(shared / "config.json") << "{}";
  const int fd = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(fd, shared.c_str(), IN_OPEN | IN_CREATE);

  const auto t0 = std::chrono::steady_clock::now();
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("STROVAN_DISABLE_TELEMETRY", "1", 1);
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  pollfd pfd{fd, POLLIN, 0};
  const bool seen = poll(&pfd, 1, 30000) == 1;
  const auto t1 = std::chrono::steady_clock::now();
  close(fd);
  std::optional<Sample> sample;
  if (seen) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto [pss, rss] = tree_memory(child);
    sample = Sample{std::chrono::duration<double, std::milli>(t1 - t0).count(), pss, rss};
  }
  kill(-child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(-child, SIGKILL);
  fs::remove_all(home);
  return sample;
}

template <typename T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: startup_bench <runs> <program> [<program>...]\n";
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::vector<const char*> programs(argv + 2, argv + argc);
  std::vector<std::vector<Sample>> samples(programs.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const auto sample = run_once(programs[i]);
      if (!sample) {
        std::cerr << programs[i] << " run " << run << ": no IPC request within 30 s\n";
        continue;
      }
      samples[i].push_back(*sample);
      std::cout << programs[i] << " run " << run << ": first IPC " << sample->first_ipc_ms << " ms, PSS "
                << sample->pss_kb / 1024 << " MiB, RSS " << sample->rss_kb / 1024 << " MiB\n";
    }
  }
  double anchor_ms = 0;
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (samples[i].empty()) return 1;
    std::vector<double> times;
    std::vector<long> psses, rsses;
    for (const auto& s : samples[i]) {
      times.push_back(s.first_ipc_ms);
      psses.push_back(s.pss_kb);
      rsses.push_back(s.rss_kb);
    }
    const double ms = median(times);
    if (i == 0) anchor_ms = ms;
    std::cout << programs[i] << ": median first IPC " << ms << " ms";
    if (i > 0) std::cout << " (ratio " << ms / anchor_ms << " to " << programs[0] << ")";
    std::cout << "; median PSS " << median(psses) / 1024 << " MiB; median RSS " << median(rsses) / 1024 << " MiB ("
              << times.size() << " runs)\n";
  }
  return 0;
}
