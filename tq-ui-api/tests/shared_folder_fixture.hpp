#pragma once
// A throw-away shared folder for tests: XDG_CONFIG_HOME and HOME point into a fresh temporary
// directory for the life of the test, so nothing ever touches the user's real folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::api::testing {

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_xdg_ = get_env("XDG_CONFIG_HOME");
    saved_home_ = get_env("HOME");
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "home");
    ::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
  }

  void TearDown() override {
    restore_env("XDG_CONFIG_HOME", saved_xdg_);
    restore_env("HOME", saved_home_);
    std::error_code ec;
    // A test may have made a folder read-only; open it up again so it can be removed.
    std::filesystem::permissions(shared(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // The folder config_dir() resolves to; it does not exist until a test or a save creates it.
  [[nodiscard]] std::filesystem::path shared() const { return root_ / "xdg" / "Quorvel"; }
  [[nodiscard]] std::filesystem::path root() const { return root_; }

  // Leaves the system no way to name a roaming folder.
  static void make_unresolvable() {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
  }

  void put_file(std::string_view name, std::string_view bytes) const {
    std::filesystem::create_directories(shared());
    std::ofstream out(shared() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }

  void put_folder(std::string_view name) const { std::filesystem::create_directories(shared() / name); }

  [[nodiscard]] std::string file_text(std::string_view name) const {
    std::ifstream in(shared() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Everything in the shared folder, sorted: shows stray temporary files and unwanted creations.
  [[nodiscard]] std::vector<std::string> listing() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(shared(), ec)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  [[nodiscard]] static bool running_as_root() { return ::geteuid() == 0; }

 private:
  static std::optional<std::string> get_env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restore_env(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  std::filesystem::path root_;
  std::optional<std::string> saved_xdg_, saved_home_;
};

// Caps the size of any file this process writes, for the life of the object. Writes past the cap fail
// with EFBIG even for root, which makes it the one reliable way to break a save half-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace tq::api::testing
