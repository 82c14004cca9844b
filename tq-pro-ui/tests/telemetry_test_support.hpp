#pragma once
// Shared helpers of the telemetry tests: a temporary shared folder, the loopback HTTPS server and
// waits on what the detached threads leave behind.
#if defined(_WIN32)
#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tq_test/test_support.hpp"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace tq_test {
namespace fs = std::filesystem;

// A value that is not valid Unicode, for ScopedEnvValue: bytes that are not UTF-8 on Linux, an
// unpaired UTF-16 surrogate on Windows.
inline const char* const not_unicode = "\xFF";

// Like ScopedEnv, and `not_unicode` sets the system's form of a value that is not valid Unicode.
class ScopedEnvValue {
 public:
  ScopedEnvValue(const char* name, const char* value) : restore_(name) {
#if defined(_WIN32)
    if (value == not_unicode) {
      SetEnvironmentVariableW(wide(name).c_str(), L"\xD800");
      return;
    }
#endif
    set_env(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  ScopedEnv restore_;
};

// The header names the system's HTTP client sends with a telemetry POST besides the one the
// program sets, sorted as the test server logs them.
#if defined(_WIN32)
inline const std::string client_header_names = "connection,content-length,content-type,host";  // WinHTTP
#else
inline const std::string client_header_names = "accept,content-length,content-type,host";  // libcurl
#endif

// Polls `done` every few milliseconds until it holds, however long that takes: each wait here is
// for something certain to happen, and only the machine's load decides when. A test that gave up
// early would go on to free what a thread or a server still uses; one that truly hangs is ended
// whole by ctest's timeout.
inline void wait_until(const std::function<bool()>& done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

#if defined(_WIN32)
// Wine now and then fails to start a program at all, and then nothing that waits for it ever
// learns so: such a wait gives up after `limit`, far beyond what a start takes on a loaded machine.
inline bool wait_until_started(const std::function<bool()>& done) {
  constexpr auto limit = std::chrono::minutes(2);
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
#endif

// The lines of a file, sorted.
inline std::vector<std::string> sorted_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(file_text(file).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The loopback server's log of its connections: once it has taken the first one (it may see it
// late on a loaded machine) and every one it took has closed (it also closes them itself, at the
// latest after a drip), how long each lived, in milliseconds from its acceptance.
inline std::vector<long> logged_lifetimes_ms(const fs::path& log) {
  const auto lines = [](const fs::path& file) {
    const std::string text = file_text(file).value_or("");
    return std::pair(text.substr(0, text.rfind('\n') + 1), std::count(text.begin(), text.end(), '\n'));
  };
  std::string closed;
  wait_until([&] {
    const auto [text, count] = lines(log.string() + ".closed");
    closed = text;
    const auto accepted = lines(log.string() + ".accepted").second;
    return accepted > 0 && count == accepted;
  });
  std::vector<long> out;
  std::istringstream in(closed);
  for (std::string line; std::getline(in, line);) out.push_back(std::stol(line));
  return out;
}

// The loopback server's self-signed certificate for 127.0.0.1, made once per test process.
struct TestCertificate {
  fs::path cert;
  fs::path key;
};

#if defined(_WIN32)
// In kernel32's import library, not in MinGW-w64's headers.
extern "C" __declspec(dllimport) HRESULT WINAPI GetThreadDescription(HANDLE thread, PWSTR* description);

// Threads of this process that the telemetry started (they are named "telemetry-..."). WinHTTP
// keeps pool threads of its own for a while after a request; they touch no file and are not counted.
inline std::size_t other_thread_count() {
  std::size_t count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    PWSTR name = nullptr;
    if (SUCCEEDED(GetThreadDescription(thread, &name)) && name != nullptr) {
      if (std::wstring_view(name).starts_with(L"telemetry-")) ++count;
      LocalFree(name);
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return count;
}

// The telemetry threads end within their 3-second bound, but on a loaded machine they may wait long
// for a core: the test waits for them, since its teardown restores the environment they read and
// removes the folder and the server they use.
inline void wait_for_threads_to_end() {
  wait_until([] { return other_thread_count() == 0; });
}

// The tests run under Wine, and the loopback server and the certificate tool are Unix programs.
// Wine starts a Unix program from CreateProcessW but gives no handle to wait on, so each one
// reports through files that the test polls.
inline std::string unix_path(const fs::path& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  static const auto convert =
      reinterpret_cast<Convert>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) throw std::runtime_error("these tests run under Wine only");
  char* converted = convert(path.wstring().c_str());
  if (converted == nullptr) throw std::runtime_error("no Unix path for " + path.string());
  std::string out(converted);
  HeapFree(GetProcessHeap(), 0, converted);
  return out;
}

inline fs::path dos_path(const std::string& unix) {
  using Convert = WCHAR*(CDECL*)(LPCSTR);
  static const auto convert =
      reinterpret_cast<Convert>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (convert == nullptr) throw std::runtime_error("these tests run under Wine only");
  WCHAR* converted = convert(unix.c_str());
  if (converted == nullptr) throw std::runtime_error("no Windows path for " + unix);
  fs::path out(converted);
  HeapFree(GetProcessHeap(), 0, converted);
  return out;
}

// Starts the Unix program `argv[0]` (a Unix path) with its arguments; it runs on its own. Its
// standard streams go to /dev/null: a program that kept the test's would keep ctest waiting. When
// `ended` is given, that file appears once the program has ended, whatever its outcome.
inline void start_unix_program(const std::vector<std::string>& argv, const fs::path& ended = {}) {
  const std::string run = "\"$0\" \"$@\" </dev/null >/dev/null 2>&1";
  std::vector<std::string> shell = {"/bin/sh", "-c",
                                    ended.empty() ? "exec " + run : run + "; : > '" + unix_path(ended) + "'"};
  shell.insert(shell.end(), argv.begin(), argv.end());
  std::wstring command_line;
  for (std::size_t i = 0; i < shell.size(); ++i) {
    if (i > 0) command_line += L' ';
    command_line += L'"';
    for (const wchar_t c : (i == 0 ? dos_path(shell[0]) : fs::path(std::u8string(shell[i].begin(), shell[i].end())))
                               .wstring()) {
      if (c == L'"') command_line += L'\\';  // no argument here ends in a backslash
      command_line += c;
    }
    command_line += L'"';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
}

// Runs a Unix shell command to its end and returns its exit status (-1 when it never started).
inline int run_unix_command(const std::string& command, const fs::path& scratch) {
  const fs::path status = scratch / "status";
  const std::string status_unix = unix_path(scratch) + "/status";
  start_unix_program({"/bin/sh", "-c",
                      "(" + command + "); echo $? > '" + status_unix + ".part'; mv '" + status_unix + ".part' '" +
                          status_unix + "'"});
  if (!wait_until_started([&] { return fs::exists(status); })) return -1;
  const int code = std::stoi(file_text(status).value_or("-1"));
  fs::remove(status);
  return code;
}

inline const TestCertificate& test_certificate() {
  static TempDir dir;
  static const TestCertificate made = [] {
    TestCertificate c{dir.path() / "cert.pem", dir.path() / "key.pem"};
    const int rc = run_unix_command(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" + unix_path(c.key) + "' -out '" + unix_path(c.cert) + "'",
        dir.path());
    if (rc != 0) throw std::runtime_error("openssl could not make the test certificate");
    return c;
  }();
  return made;
}

// The loopback HTTPS server script, answering every request with `status` after `delay_ms`,
// the body (none for 204) `body_delay_ms` after the head; each TLS handshake starts
// `handshake_delay_ms` after the connection is accepted (-1: never). With `drip_ms`, the head
// goes one byte every `drip_ms` instead, and the server ends the connection after it.
class TestServer {
 public:
  TestServer(int status, int delay_ms, int body_delay_ms = 0, int handshake_delay_ms = 0, int drip_ms = 0)
      : log_(dir_.path() / "requests.log"),
        port_(dir_.path() / "port"),
        stop_(dir_.path() / "stop"),
        ended_(dir_.path() / "ended") {
    const TestCertificate& cert = test_certificate();
    start_unix_program({TQ_NODE, TQ_SOURCE_DIR "/tq-pro-ui/tests/telemetry_test_server.mjs", unix_path(cert.cert),
                        unix_path(cert.key), unix_path(log_), std::to_string(status), std::to_string(delay_ms),
                        std::to_string(body_delay_ms), std::to_string(handshake_delay_ms), std::to_string(drip_ms),
                        unix_path(port_), unix_path(stop_)},
                       ended_);
    if (!wait_until_started([&] { return fs::exists(port_) || fs::exists(ended_); }) || !fs::exists(port_)) {
      throw std::runtime_error("the node test server did not start");
    }
    const std::string line = file_text(port_).value_or("");
    base_url_ = "https://127.0.0.1:" + line.substr(0, line.find('\n'));
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  // The server has ended before its folder is removed (it ends on its own two minutes after its start).
  ~TestServer() {
    put_file(stop_, "");
    wait_until([this] { return fs::exists(ended_); });
  }

  [[nodiscard]] const std::string& base_url() const { return base_url_; }

  // Logged requests, sorted (the two telemetry threads race each other).
  [[nodiscard]] std::vector<std::string> requests() const { return sorted_lines(log_); }

  // How long each connection lived, in milliseconds from its acceptance.
  [[nodiscard]] std::vector<long> connection_lifetimes_ms() const { return logged_lifetimes_ms(log_); }

 private:
  TempDir dir_;
  fs::path log_;
  fs::path port_;
  fs::path stop_;
  fs::path ended_;
  std::string base_url_;
};

// An address on which nothing listens: a port the system just handed out and took back.
inline std::string refused_base_url() {
  WSADATA wsa{};
  WSAStartup(MAKEWORD(2, 2), &wsa);
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof addr;
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
  ::closesocket(s);
  WSACleanup();
  return "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}
#else
// Threads of this process besides the main one: the detached telemetry threads and whatever
// the HTTP client runs for them.
inline std::size_t other_thread_count() {
  std::size_t count = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    ++count;
  }
  return count == 0 ? 0 : count - 1;
}

// The telemetry threads end within their 3-second bound, but on a loaded machine they may wait long
// for a core: the test waits for them, since its teardown restores the environment they read and
// removes the folder and the server they use.
inline void wait_for_threads_to_end() {
  wait_until([] { return other_thread_count() == 0; });
}

// Runs a program found on PATH with standard output going to `stdout_fd` (or inherited with -1)
// and, when `quiet`, standard error to /dev/null; returns the child's pid or -1.
inline pid_t spawn_program(const std::vector<std::string>& argv, int stdout_fd, bool quiet = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

inline int run_program(const std::vector<std::string>& argv) {
  const pid_t pid = spawn_program(argv, -1, /*quiet=*/true);
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline const TestCertificate& test_certificate() {
  static TempDir dir;
  static const TestCertificate made = [] {
    TestCertificate c{dir.path() / "cert.pem", dir.path() / "key.pem"};
    const int rc = run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                c.key.string(), "-out", c.cert.string()});
    if (rc != 0) throw std::runtime_error("openssl could not make the test certificate");
    return c;
  }();
  return made;
}

// The loopback HTTPS server script, answering every request with `status` after `delay_ms`,
// the body (none for 204) `body_delay_ms` after the head; each TLS handshake starts
// `handshake_delay_ms` after the connection is accepted (-1: never). With `drip_ms`, the head
// goes one byte every `drip_ms` instead, and the server ends the connection after it.
class TestServer {
 public:
  TestServer(int status, int delay_ms, int body_delay_ms = 0, int handshake_delay_ms = 0, int drip_ms = 0)
      : log_(dir_.path() / "requests.log") {
    const TestCertificate& cert = test_certificate();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = spawn_program({"node", TQ_SOURCE_DIR "/tq-pro-ui/tests/telemetry_test_server.mjs",
                          cert.cert.string(), cert.key.string(), log_.string(), std::to_string(status),
                          std::to_string(delay_ms), std::to_string(body_delay_ms),
                          std::to_string(handshake_delay_ms), std::to_string(drip_ms)},
                         fds[1]);
    ::close(fds[1]);
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    // No time limit: a server that ends without a port closes the pipe.
    while (pid_ > 0 && line.find('\n') == std::string::npos && ::poll(&p, 1, -1) == 1) {
      char buffer[64];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (line.find('\n') == std::string::npos) {
      stop();
      throw std::runtime_error("the node test server did not start");
    }
    base_url_ = "https://127.0.0.1:" + line.substr(0, line.find('\n'));
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  ~TestServer() { stop(); }

  [[nodiscard]] const std::string& base_url() const { return base_url_; }

  // Logged requests, sorted (the two telemetry threads race each other).
  [[nodiscard]] std::vector<std::string> requests() const { return sorted_lines(log_); }

  // How long each connection lived, in milliseconds from its acceptance.
  [[nodiscard]] std::vector<long> connection_lifetimes_ms() const { return logged_lifetimes_ms(log_); }

 private:
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  TempDir dir_;
  fs::path log_;
  pid_t pid_ = -1;
  std::string base_url_;
};

// An address on which nothing listens: a port the system just handed out and took back.
inline std::string refused_base_url() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(s);
  return "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

#endif

// The shared folder in a temporary directory, telemetry switched on, no proxy in the way.
class TelemetryFolderTest : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path dir() const { return home_.path() / "Quorvel"; }

  TempDir home_;
  ScopedRoamingFolder roaming_{home_.path(), home_.path()};
  ScopedEnv opt_out_{"STROVAN_DISABLE_TELEMETRY", nullptr};
  ScopedEnv proxy1_{"https_proxy", nullptr};
  ScopedEnv proxy2_{"HTTPS_PROXY", nullptr};
  ScopedEnv proxy3_{"all_proxy", nullptr};
  ScopedEnv proxy4_{"ALL_PROXY", nullptr};
  ScopedEnv proxy5_{"http_proxy", nullptr};  // Wine's WinHTTP takes its default proxy from here
};

}  // namespace tq_test
