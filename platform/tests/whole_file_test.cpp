#include "tq/platform/whole_file.hpp"

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tq/platform/executable_path.hpp"
#include "tq_test/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using tq::platform::WriteMethod;
using tq::platform::write_whole_file_reporting;

#if defined(_WIN32)
constexpr const char* worker_name = "whole_file_worker.exe";
#else
constexpr const char* worker_name = "whole_file_worker";
#endif

// Two savers of one file, each writing its own bytes: a different byte and length each, so that
// any read tells which save it shows, a part of one, or a mix.
struct Saver {
  char byte;
  std::size_t length;
};
constexpr Saver saver_a{'a', 130'003};
constexpr Saver saver_b{'b', 70'001};

struct SaveTally {
  long replaced = -1, in_place = -1, failed = -1;
  std::string errors;
};

// How reads of the file during the saves went. A read is made of several system reads, which a
// save may fall between; only a read that the next one repeats exactly shows the file as it was.
struct ReadTally {
  long whole = 0, part = 0, mixed = 0, changing = 0, failed = 0;
};

enum class Seen { whole, part, mixed };

Seen what_is(const std::string& text) {
  if (text.empty()) return Seen::part;
  for (const Saver& s : {saver_a, saver_b}) {
    if (text[0] != s.byte) continue;
    if (text.size() > s.length || text.find_first_not_of(s.byte) != std::string::npos) return Seen::mixed;
    return text.size() == s.length ? Seen::whole : Seen::part;
  }
  return Seen::mixed;
}

class WholeFileRace : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "shared");
    for (const char* scratch : {"a", "b"}) fs::create_directories(root_.path() / scratch);
  }

  [[nodiscard]] fs::path folder() const { return root_.path() / "shared"; }

  // Starts saver a on `path_a` and saver b on `path_b`, `count` saves each, and reads `read_path`
  // over and over until both have ended (not at all when empty).
  std::pair<SaveTally, SaveTally> race(const fs::path& path_a, const fs::path& path_b, int count,
                                       const fs::path& read_path = {}, bool ordinary_user = false) {
    const fs::path worker = tq::platform::current_executable_path()->parent_path() / worker_name;
    auto start = [&](const fs::path& path, const Saver& s, const char* scratch) {
      std::vector<std::string> args;
      if (ordinary_user) args.emplace_back("--ordinary-user");
      args.insert(args.end(), {path.string(), std::to_string(count), std::string(1, s.byte), std::to_string(s.length)});
      return tq_test::start_program(worker, args, {}, root_.path() / scratch);
    };
    tq_test::StartedProgram a = start(path_a, saver_a, "a"), b = start(path_b, saver_b, "b");
    EXPECT_TRUE(a.started() && b.started()) << worker;
    std::string text, again;
    while (!read_path.empty() && !(a.ended() && b.ended())) {
      if (!tq::platform::read_whole_file(read_path, text) || !tq::platform::read_whole_file(read_path, again)) {
        ++reads_.failed;
        continue;
      }
      if (text != again) {
        ++reads_.changing;
        continue;
      }
      switch (what_is(text)) {
        case Seen::whole: ++reads_.whole; break;
        case Seen::part: ++reads_.part; break;
        case Seen::mixed: ++reads_.mixed; break;
      }
    }
    return {tally(a.wait()), tally(b.wait())};
  }

  static SaveTally tally(const tq_test::ProgramOutcome& outcome) {
    SaveTally t;
    std::istringstream(outcome.out) >> t.replaced >> t.in_place >> t.failed;
    t.errors = "exit " + std::to_string(outcome.exit_code) + ": " + outcome.err;
    return t;
  }

  // The file at rest: one whole save.
  void expect_one_whole_save(const fs::path& path) const {
    const std::string text = tq_test::file_text(path).value_or("");
    EXPECT_EQ(what_is(text), Seen::whole) << text.size() << " bytes beginning " << text.substr(0, 1);
    EXPECT_EQ(tq_test::folder_names(folder()), std::vector<std::string>{"config.json"});
  }

  tq_test::TempDir root_;
  ReadTally reads_;
};

constexpr int saves_each = 300;

// No other program has the file open: every save is a replace, whatever the other saver does.
TEST_F(WholeFileRace, TwoSaversAloneReplaceEveryTime) {
  const fs::path target = folder() / "config.json";
  const auto [a, b] = race(target, target, saves_each);
  for (const SaveTally& t : {a, b}) {
    EXPECT_EQ(t.replaced, saves_each) << t.errors;
    EXPECT_EQ(t.in_place, 0);
    EXPECT_EQ(t.failed, 0);
  }
  expect_one_whole_save(target);
}

// Saves that must write in place (on Windows beside a reader holding the file, sharing read, write
// and delete as the runtime does; on Linux in a folder that takes no new file) never mix: a read
// sees one save, an empty file or a shorter part of one save.
TEST_F(WholeFileRace, InPlaceWritersBesideAReaderNeverMix) {
  const fs::path target = folder() / "config.json";
  ASSERT_TRUE(tq_test::put_file(target, std::string(saver_a.length, saver_a.byte)));
#if defined(_WIN32)
  HANDLE runtime = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(runtime, INVALID_HANDLE_VALUE);
  const auto [a, b] = race(target, target, saves_each, target);
  CloseHandle(runtime);
#else
  fs::permissions(target, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto [a, b] = race(target, target, saves_each, target, true);
  fs::permissions(folder(), fs::perms::owner_write, fs::perm_options::add);
  if (a.errors.find("cannot become an ordinary user") != std::string::npos) GTEST_SKIP() << a.errors;
#endif
  for (const SaveTally& t : {a, b}) {
    EXPECT_EQ(t.in_place, saves_each) << t.errors;
    EXPECT_EQ(t.failed, 0);
  }
  EXPECT_EQ(reads_.mixed, 0) << reads_.whole << " whole, " << reads_.part << " part, " << reads_.changing
                              << " changing";
  EXPECT_EQ(reads_.failed, 0);
  expect_one_whole_save(target);
}

#if !defined(_WIN32)
// The same folder also reached through a FUSE view that does not pass locks on: a saver through
// either path cannot see the other's hold on its temporary file.
TEST_F(WholeFileRace, SavesThroughAViewWithoutLocksKeepEachOthersFiles) {
  const fs::path view = root_.path() / "view";
  fs::create_directories(view);
  if (tq_test::run_program("/usr/bin/bindfs", {folder().string(), view.string()}, {}, root_.path()).exit_code != 0) {
    GTEST_SKIP() << "no FUSE view here: bindfs " << folder() << ' ' << view
                 << " failed (it needs the bindfs and fuse3 packages and /dev/fuse)";
  }
  struct stat mounted {}, below {};
  ::stat(view.c_str(), &mounted);
  ::stat(folder().c_str(), &below);
  const auto [a, b] = race(folder() / "config.json", view / "config.json", saves_each);
  tq_test::run_program("/usr/bin/fusermount3", {"-u", "-z", view.string()}, {}, root_.path());
  ASSERT_NE(mounted.st_dev, below.st_dev) << "the view was not mounted";
  for (const SaveTally& t : {a, b}) {
    EXPECT_EQ(t.replaced, saves_each) << t.errors;
    EXPECT_EQ(t.failed, 0);
  }
  expect_one_whole_save(folder() / "config.json");
}
#endif

// A temporary name is the target's and 42 characters more. Where that passes a limit the target's
// own name or path keeps within, the save still succeeds: as a replace where the system can take
// the longer path, in place where no file system takes the longer name.
TEST(WholeFileLongNames, SavesWhereOnlyTheTemporaryNameIsTooLong) {
  struct Case {
    const char* label;
    std::size_t name_length;  // of the target's name
    std::size_t path_length;  // of the target's path, 0: as the name makes it
    WriteMethod method;
  } cases[] = {
      {"short", 11, 0, WriteMethod::replace},
      {"temporary name of 255", 213, 0, WriteMethod::replace},
      {"temporary name of 256", 214, 0, WriteMethod::in_place},
      {"name of 240", 240, 0, WriteMethod::in_place},
      {"path of 218", 11, 218, WriteMethod::replace},
      {"path of 259", 11, 259, WriteMethod::replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tq_test::TempDir root("t");
    fs::path folder = root.path();
    const std::size_t base = folder.native().size();
    if (c.path_length) folder /= std::string(c.path_length - base - c.name_length - 2, 'f');
    fs::create_directories(folder);
    const fs::path target = folder / (std::string(c.name_length - 5, 'n') + ".json");
#if defined(_WIN32)
    // Within MAX_PATH, as a path the console is given must be.
    if (target.native().size() >= MAX_PATH) continue;
#endif
    if (c.path_length) {
      ASSERT_EQ(target.native().size(), c.path_length);
    }
    const auto written = write_whole_file_reporting(target, "{}");
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    EXPECT_EQ(*written, c.method);
    EXPECT_EQ(tq_test::file_text(target), "{}");
    EXPECT_EQ(tq_test::folder_names(folder), std::vector<std::string>{target.filename().string()});
  }
}

}  // namespace
