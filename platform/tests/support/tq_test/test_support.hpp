#pragma once
// Test helpers every layer shares: environment variables scoped to a test, the roaming folder
// pointed elsewhere and throw-away folders, so that no test reads or writes the user's real files.
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tq/platform/environment.hpp"
#include "tq/platform/io_error.hpp"
#include "tq/platform/path_text.hpp"
#include "tq/platform/uuid.hpp"

namespace tq_test {
namespace fs = std::filesystem;

// The name the console reports for the system it was built for.
#if defined(_WIN32)
constexpr const char* this_os = "windows";
#else
constexpr const char* this_os = "linux";
#endif

// Windows error codes the tests expect.
namespace windows_error {
constexpr int file_not_found = 2;
constexpr int path_not_found = 3;
constexpr int access_denied = 5;
constexpr int sharing_violation = 32;
constexpr int already_exists = 183;
}  // namespace windows_error

// The display text of a system error as this system gives it: the exact text on Linux; on
// Windows, whose wording differs between releases, Wine and languages, the system's own message
// for the code, so that the code and the " (os error N)" form are what is compared.
inline std::string os_error([[maybe_unused]] std::string_view linux_text, [[maybe_unused]] int windows_code) {
#if defined(_WIN32)
  return tq::platform::IoError::from_code(windows_code).to_string();
#else
  return std::string(linux_text);
#endif
}

// A file name that is no Unicode text: a byte that is not UTF-8 on Linux, an unpaired surrogate in
// Windows' UTF-16 (where every byte string converts to some valid name).
inline fs::path non_unicode_name() {
#if defined(_WIN32)
  return fs::path(std::wstring{L'b', L'i', L'n', static_cast<wchar_t>(0xD800)});
#else
  return fs::path("bin\xFF");
#endif
}

// UTF-8 text as the system's wide text, by way of the path conversion every layer uses.
inline std::wstring wide(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end())).wstring();
}

// Sets (with nullopt unsets) an environment variable of this process.
inline void set_env(const char* name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
#else
  if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
#endif
}

// Sets (or with nullptr unsets) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : ScopedEnv(name) {
    set_env(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  // Leaves the variable as it is, to be restored whatever the scope does to it.
  explicit ScopedEnv(const char* name) : name_(name), old_(tq::platform::environment_variable(name)) {}
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { set_env(name_.c_str(), old_); }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A fresh directory in the system's temporary folder, removed with all it holds at the end of the
// scope. The random name keeps parallel runs of the same test apart.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tq-test") {
    for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
      fs::path candidate = fs::temp_directory_path() / (std::string(prefix) + "-" +
                                                        tq::platform::random_uuid_v4().substr(0, 13));
      if (fs::create_directory(candidate)) path_ = std::move(candidate);
    }
    if (path_.empty()) throw std::runtime_error("no fresh temporary folder");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Points the user's roaming application-data folder somewhere else for the life of the object:
// on Linux through XDG_CONFIG_HOME (HOME goes to `home`), on Windows through the user's shell
// folder setting in the registry, which the system reads afresh on every query. Windows names the
// folder only while it exists, so it is created there.
class ScopedRoamingFolder {
 public:
  ScopedRoamingFolder(const fs::path& folder, const fs::path& home)
#if !defined(_WIN32)
      : xdg_("XDG_CONFIG_HOME"), home_("HOME")
#endif
  {
#if defined(_WIN32)
    RegCreateKeyExW(HKEY_CURRENT_USER, shell_folders_key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                    &key_, nullptr);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key_, value_name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      saved_.emplace(size / sizeof(wchar_t), L'\0');
      RegQueryValueExW(key_, value_name, nullptr, &type, reinterpret_cast<BYTE*>(saved_->data()), &size);
      saved_type_ = type;
      while (!saved_->empty() && saved_->back() == L'\0') saved_->pop_back();
    }
    (void)home;
#else
    set_env("HOME", home.string());
#endif
    point_at(folder);
  }
  ScopedRoamingFolder(const ScopedRoamingFolder&) = delete;
  ScopedRoamingFolder& operator=(const ScopedRoamingFolder&) = delete;
  ~ScopedRoamingFolder() {
#if defined(_WIN32)
    if (saved_) {
      set_value(*saved_, saved_type_);
    } else {
      RegDeleteValueW(key_, value_name);
    }
    RegCloseKey(key_);
#endif
  }

  void point_at(const fs::path& folder) {
#if defined(_WIN32)
    std::error_code ec;
    fs::create_directories(folder, ec);
    set_value(folder.wstring(), REG_EXPAND_SZ);
#else
    set_env("XDG_CONFIG_HOME", folder.string());
#endif
  }

  // Leaves the system no way to name the folder.
  void make_unresolvable() {
#if defined(_WIN32)
    set_value(L"C:\\nonexistent-roaming-folder\\missing", REG_EXPAND_SZ);
#else
    set_env("XDG_CONFIG_HOME", std::nullopt);
    set_env("HOME", std::nullopt);
#endif
  }

 private:
#if defined(_WIN32)
  static constexpr const wchar_t* shell_folders_key =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  static constexpr const wchar_t* value_name = L"AppData";
  void set_value(const std::wstring& text, DWORD type) {
    RegSetValueExW(key_, value_name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  HKEY key_ = nullptr;
  std::optional<std::wstring> saved_;
  DWORD saved_type_ = REG_EXPAND_SZ;
#else
  ScopedEnv xdg_;
  ScopedEnv home_;
#endif
};

// The bytes of a file, or none when it cannot be opened.
inline std::optional<std::string> file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes `bytes` as the whole file, making its folder first; false when that fails.
inline bool put_file(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// The names in a folder, sorted: shows stray temporary files and unwanted creations.
inline std::vector<std::string> folder_names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// This process's id, and the id of a process that has run and ended (none when none could be started).
inline std::uint64_t current_process_id() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<std::uint64_t>(::getpid());
#endif
}

#if defined(_WIN32)
// One argument quoted so that the system's split gives it back unchanged.
inline std::wstring quoted_argument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}
#endif

// What a finished program left behind.
struct ProgramOutcome {
  int exit_code = -1;  // -1: it could not be started, or ended by a signal
  std::string out;
  std::string err;
};

class StartedProgram;
inline StartedProgram start_program(const fs::path& program, const std::vector<std::string>& args,
                                    const std::vector<std::string>& env, const fs::path& scratch);

// A program started and not yet waited for; its standard output and error go to files in the
// scratch folder it was started with.
class StartedProgram {
 public:
  StartedProgram() = default;
  StartedProgram(StartedProgram&& other) noexcept
      : process_(std::exchange(other.process_, no_process)), out_(std::move(other.out_)), err_(std::move(other.err_)) {}
  StartedProgram& operator=(StartedProgram&&) = delete;
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram() { (void)wait(); }

  [[nodiscard]] bool started() const { return process_ != no_process; }

  // Whether it has ended (a program that never started has); does not wait.
  [[nodiscard]] bool ended() {
    if (!started() || done_) return true;
#if defined(_WIN32)
    return WaitForSingleObject(reinterpret_cast<HANDLE>(process_), 0) == WAIT_OBJECT_0;
#else
    int status = 0;
    if (waitpid(static_cast<pid_t>(process_), &status, WNOHANG) != static_cast<pid_t>(process_)) return false;
    done_ = true;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
#endif
  }

  // Waits for its end and collects what it left; once only.
  ProgramOutcome wait() {
    ProgramOutcome outcome;
    if (!started()) return outcome;
#if defined(_WIN32)
    HANDLE process = reinterpret_cast<HANDLE>(process_);
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    outcome.exit_code = static_cast<int>(code);
#else
    if (!done_) {
      int status = 0;
      waitpid(static_cast<pid_t>(process_), &status, 0);
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    outcome.exit_code = exit_code_;
#endif
    process_ = no_process;
    outcome.out = file_text(out_).value_or("");
    outcome.err = file_text(err_).value_or("");
    return outcome;
  }

 private:
  friend StartedProgram start_program(const fs::path&, const std::vector<std::string>&, const std::vector<std::string>&,
                                      const fs::path&);
  static constexpr std::intptr_t no_process = -1;
  std::intptr_t process_ = no_process;  // a process HANDLE on Windows, a pid on Linux
  bool done_ = false;
  int exit_code_ = -1;
  fs::path out_, err_;
};

// Starts `program` with `args`, its standard output and error caught in files in `scratch`. On
// Linux `env` ("NAME=value") is the child's whole environment; on Windows it is laid over this
// process's environment, which a Windows program needs (SystemRoot and the like). Signals keep
// their default handling in the child, whatever this process was started with.
inline StartedProgram start_program(const fs::path& program, const std::vector<std::string>& args,
                                    const std::vector<std::string>& env, const fs::path& scratch) {
  StartedProgram child;
  child.out_ = scratch / "stdout";
  child.err_ = scratch / "stderr";
  const fs::path &out = child.out_, &err = child.err_;
#if defined(_WIN32)
  std::wstring command_line = quoted_argument(program.wstring());
  for (const auto& a : args) command_line += L" " + quoted_argument(wide(a));
  // The child inherits this process's environment, which holds the overrides until it has started.
  std::vector<std::unique_ptr<ScopedEnv>> overrides;
  for (const auto& entry : env) {
    const auto equals = entry.find('=');
    overrides.push_back(std::make_unique<ScopedEnv>(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str()));
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out_file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err_file = CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_file;
  startup.hStdError = err_file;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    child.process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
  }
  CloseHandle(out_file);
  CloseHandle(err_file);
#else
  std::vector<std::string> argv_text = {program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text = env;
  std::vector<char*> argv, envp;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0) child.process_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
#endif
  return child;
}

// Runs `program` as start_program does and waits for it.
inline ProgramOutcome run_program(const fs::path& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env, const fs::path& scratch) {
  return start_program(program, args, env, scratch).wait();
}

inline std::optional<std::uint64_t> ended_process_id() {
#if defined(_WIN32)
  std::wstring command_line = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return std::nullopt;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
#else
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0) return std::nullopt;
  ::waitpid(child, nullptr, 0);
  return static_cast<std::uint64_t>(child);
#endif
}

}  // namespace tq_test
