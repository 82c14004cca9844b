#pragma once
// A throw-away shared folder for tests: the roaming folder points into a fresh temporary
// directory for the life of the test, so nothing ever touches the user's real folder.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tq_test/test_support.hpp"

namespace tq::api::testing {

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root() / "home"); }

  void TearDown() override {
    // A test may have made a folder read-only; open it up again so it can be removed.
    std::error_code ec;
    std::filesystem::permissions(shared(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }

  // The folder config_dir() resolves to; it does not exist until a test or a save creates it.
  [[nodiscard]] std::filesystem::path shared() const { return root() / "xdg" / "Quorvel"; }
  [[nodiscard]] std::filesystem::path root() const { return root_.path(); }

  // Leaves the system no way to name a roaming folder.
  void make_unresolvable() { roaming_.make_unresolvable(); }
  // Points the roaming folder somewhere else.
  void point_roaming_at(const std::filesystem::path& folder) { roaming_.point_at(folder); }

  void put_file(std::string_view name, std::string_view bytes) const {
    ASSERT_TRUE(tq_test::put_file(shared() / name, bytes));
  }

  void put_folder(std::string_view name) const { std::filesystem::create_directories(shared() / name); }

  [[nodiscard]] std::string file_text(std::string_view name) const {
    return tq_test::file_text(shared() / name).value_or("");
  }

  // Everything in the shared folder, sorted: shows stray temporary files and unwanted creations.
  [[nodiscard]] std::vector<std::string> listing() const { return tq_test::folder_names(shared()); }

#if !defined(_WIN32)
  [[nodiscard]] static bool running_as_root() { return ::geteuid() == 0; }

  // Runs `job` in a child process as an ordinary user, where permission bits apply (root passes
  // them all): as "nobody" when the tests run as root, as the user itself otherwise. The folders
  // on the way are opened for others to pass through. The job's text comes back; none when the
  // child could not take the other user's identity.
  [[nodiscard]] std::optional<std::string> as_ordinary_user(const std::function<std::string()>& job) const {
    namespace fs = std::filesystem;
    for (const fs::path& dir : {root(), root() / "xdg"}) {
      fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      constexpr uid_t nobody = 65534;
      const bool dropped = !running_as_root() ||
                           (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0);
      const std::string text = dropped ? std::string("=").append(job()) : "!";
      (void)!::write(channel[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text == "!") return std::nullopt;
    if (text.empty() || text[0] != '=') return "the child ended without an answer";
    return text.substr(1);
  }
#endif

 private:
  tq_test::TempDir root_{"tq-store"};
  tq_test::ScopedRoamingFolder roaming_{root_.path() / "xdg", root_.path() / "home"};
};

#if !defined(_WIN32)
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
#endif

}  // namespace tq::api::testing
