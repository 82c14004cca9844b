#pragma once
// Test helpers every layer shares: environment variables scoped to a test, the roaming folder
// pointed elsewhere and throw-away folders, so that no test reads or writes the user's real files.
#if defined(_WIN32)
#include <windows.h>
#else
#include <stdlib.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tq/platform/environment.hpp"
#include "tq/platform/uuid.hpp"

namespace tq_test {
namespace fs = std::filesystem;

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

}  // namespace tq_test
