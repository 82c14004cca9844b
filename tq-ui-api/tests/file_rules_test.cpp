/*
 * Tests the file helpers. is_present checks presence. read_whole_file and read_whole_file_bytes
 * read a file and check its UTF-8. write_whole_file, as these cases show, leaves the previous file
 * whole when a write fails and removes stale sibling files named .config.json.<id>.tmp.
 * create_dir_all makes folders. Each case runs in the SharedFolderTest folder and checks the
 * result, with exact system error text from tq_test::os_error, and then the folder listing, so any
 * stray file left behind fails the case. HeldFile and, on Linux, a flock process in another PID
 * namespace stand in for a live writer holding its temporary file.
 */
#include "tq/api/file_rules.hpp"

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp below takes environ so the spawned unshare gets this process's environment.
extern char** environ;
#endif

#include <algorithm>
#include <chrono>
#include <optional>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using FileRulesTest = testing::SharedFolderTest;
#if !defined(_WIN32)
using testing::FileSizeLimit;
#endif
using tq_test::os_error;
namespace windows_error = tq_test::windows_error;

// A good link counts as present and a dangling one does not, and a folder counts too. A path below
// a missing folder or below a file is simply absent, not an error.
TEST_F(FileRulesTest, PresenceFollowsLinksAndCountsFolders) {
  put_file("file", "x");
  put_folder("config.json");
#if !defined(_WIN32)
  fs::create_symlink(shared() / "file", shared() / "good-link");
  fs::create_symlink(shared() / "nowhere", shared() / "dangling-link");
#endif
  struct Case {
    const char* name;
    bool present;
    bool link = false;
  } cases[] = {
      {"file", true},          {"config.json", true},    {"good-link", true, true},
      {"dangling-link", false, true}, {"missing", false},      {"missing/below", false},
      {"file/below", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
#if defined(_WIN32)
    if (c.link) continue;  // links need a privilege on Windows
#endif
    EXPECT_EQ(is_present(shared() / c.name), c.present);
  }
  EXPECT_FALSE(is_present(shared() / std::string(5000, 'n')));  // name too long
}

TEST_F(FileRulesTest, ReadKeepsEveryValidByteIncludingTheByteOrderMark) {
  const std::string cases[] = {
      "",
      "{}\r\n",
      "\xEF\xBB\xBF{}",
      "\xD0\x9F\xD1\x80\xD0\xB8 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // Cyrillic and Hebrew
      "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF",             // four-byte, U+10FFFF, U+FFFF
      std::string("a\0b", 3),
      std::string(70000, 'a') + "\xC3\xA9",  // crosses the read buffer
      "1234567\xC2\x80\xDF\xBF",                // the smallest and largest two-byte forms, across a word
      "ab\xC3\xA9" "cd\xD7\xA9gh12345678",        // two sequences inside one word of ASCII
  };
  std::string reused = std::string(100000, 'x');  // a buffer that held a longer text before
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    put_file("f", text);
    EXPECT_EQ(read_whole_file(shared() / "f"), text);
    // The caller's buffer starts at 100000 bytes and must end exactly the text's length, empty for
    // the first case.
    ASSERT_TRUE(read_whole_file_bytes(shared() / "f", reused));
    EXPECT_EQ(reused, text);
  }
}

TEST_F(FileRulesTest, ReadRejectsEveryInvalidUtf8Form) {
  const std::string cases[] = {
      "\xFF",           "\x80",             "abc\xC3",          "\xC0\x80",  // overlong NUL
      "\xC1\xBF",       "\xE0\x80\xAF",     "\xED\xA0\x80",                 // surrogate
      "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",                              // above U+10FFFF
      "\xF5\x80\x80\x80", "\xE2\x82",         "\xE2\x28\xA1",      "12345678\xFE",
      "1234567\xDF\xC0",  // a two-byte lead before a byte that continues nothing
      "ab\xC3\xA9" "cd\xFFgh12345678",  // after a good sequence inside one word of ASCII
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // Each bad form is put inside a JSON string, so the invalid bytes sit mid-file; the error is
    // the same fixed text wherever they fall.
    put_file("f", "{\"a\": \"" + text + "\"}");
    auto result = read_whole_file(shared() / "f");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().to_string(), "stream did not contain valid UTF-8");
  }
}

TEST_F(FileRulesTest, ReadFailuresCarryTheSystemText) {
  put_folder("config.json");
  // Each failure is given as the POSIX message paired with the Windows error code for the same
  // case: a folder read as a file, then a missing file.
  EXPECT_EQ(read_whole_file(shared() / "config.json").error().to_string(),
            os_error("Is a directory (os error 21)", windows_error::access_denied));
  EXPECT_EQ(read_whole_file(shared() / "missing").error().to_string(),
            os_error("No such file or directory (os error 2)", windows_error::file_not_found));
}

TEST_F(FileRulesTest, WriteCreatesOrReplacesWithExactlyTheBytes) {
  fs::create_directories(shared());
  // A longer text and then a shorter one: nothing of the old tail may remain, an empty text still
  // makes a file, and no temporary file stays in the listing.
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "first, the longer text").has_value());
  EXPECT_EQ(file_text("config.json"), "first, the longer text");
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(file_text("config.json"), "{}");
  ASSERT_TRUE(write_whole_file(shared() / "empty", "").has_value());
  EXPECT_EQ(file_text("empty"), "");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json", "empty"}));
}

#if !defined(_WIN32)
// Links need a privilege on Windows, and its files carry no mode bits.
TEST_F(FileRulesTest, WriteKeepsTheModeAndWritesThroughALink) {
  put_file("real.json", "old");
  fs::permissions(shared() / "real.json", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.json", shared() / "config.json");
  // The link stays a link, its target gets the new bytes, and the target keeps its owner-only read
  // and write mode.
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "new").has_value());
  EXPECT_TRUE(fs::is_symlink(shared() / "config.json"));
  EXPECT_EQ(file_text("real.json"), "new");
  EXPECT_EQ(fs::status(shared() / "real.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json", "real.json"}));
}

TEST_F(FileRulesTest, WriteThroughALinkToAMissingFileCreatesItAndKeepsTheLink) {
  put_folder("elsewhere");
  fs::create_symlink("step.json", shared() / "config.json");
  fs::create_symlink(shared() / "elsewhere" / "real.json", shared() / "step.json");
  // The two-link chain is followed to its end, where the missing file is made inside elsewhere and
  // nothing else is made there.
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_TRUE(fs::is_symlink(shared() / "config.json"));
  EXPECT_TRUE(fs::is_symlink(shared() / "step.json"));
  EXPECT_EQ(file_text("elsewhere/real.json"), "{}");
  EXPECT_EQ(tq_test::folder_names(shared() / "elsewhere"), (std::vector<std::string>{"real.json"}));

  fs::create_symlink(shared() / "gone" / "real.json", shared() / "runtime_command.json");
  // A link into a missing folder fails with the missing-file error; only POSIX runs this, so the
  // expected text is given directly.
  auto result = write_whole_file(shared() / "runtime_command.json", "{}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "No such file or directory (os error 2)");
}

TEST_F(FileRulesTest, WriteThroughALinkLoopFailsAndChangesNothing) {
  put_folder("");
  fs::create_symlink("config.json", shared() / "config.json");
  fs::create_symlink("b.json", shared() / "a.json");
  fs::create_symlink("a.json", shared() / "b.json");
  for (const char* name : {"config.json", "a.json"}) {
    SCOPED_TRACE(name);
    // A link to itself and a two-link cycle both fail with the link loop error, and afterwards the
    // links and listing are unchanged.
    auto result = write_whole_file(shared() / name, "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().to_string(), "Too many levels of symbolic links (os error 40)");
  }
  EXPECT_EQ(listing(), (std::vector<std::string>{"a.json", "b.json", "config.json"}));
  EXPECT_EQ(fs::read_symlink(shared() / "config.json"), "config.json");
  EXPECT_EQ(fs::read_symlink(shared() / "a.json"), "b.json");
}

#endif

// A temporary file held as a writer holds its own until the replace: exclusively locked on
// Linux, open without shared deletion on Windows. Released when the object goes.
class HeldFile {
 public:
  // The file is made if missing. On POSIX the non-blocking exclusive flock must succeed at once,
  // or the expectation fails instead of the test waiting. On Windows the handle shares reading and
  // writing but not deletion.
  explicit HeldFile(const fs::path& path) {
#if defined(_WIN32)
    handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
#endif
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  // Closing the descriptor or handle ends the hold, so the file counts as unheld once the object
  // goes out of scope.
  ~HeldFile() {
#if defined(_WIN32)
    CloseHandle(handle_);
#else
    ::close(fd_);
#endif
  }

 private:
#if defined(_WIN32)
  HANDLE handle_;
#else
  int fd_;
#endif
};

// A fixed id, so the temporary file names built from it are known in advance.
constexpr const char* some_uuid = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";

// Leftovers are removed only once nobody has written them for an hour.
void make_written_ago(const fs::path& path, std::chrono::minutes age) {
  // Moves the file's last write time back by age from now, making a leftover look old without
  // waiting.
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}
// A day, well past the hour after which an unheld leftover may go.
constexpr std::chrono::minutes long_ago = std::chrono::hours(24);

TEST_F(FileRulesTest, WriteRemovesUnheldTemporaryFilesOfTheSameFileOnly) {
  const std::string random = some_uuid;
  const struct {
    std::string name;
    bool kept;
  } cases[] = {
      {".config.json." + random + ".tmp", false},
      {".config.json.ffffffff-0000-4000-8000-000000000000.tmp", false},
#if !defined(_WIN32)  // on Windows the same name as the first
      {".config.json.0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.tmp", true},  // not a name a save writes
#endif
      {".config.json." + random.substr(1) + ".tmp", true},
      {".config.json.0f1e2d3c_4b5a_4968_8776_a5b4c3d2e1f0.tmp", true},
      {".config.json.12.0.tmp", true},
      {".config.json." + random + ".tmp.bak", true},
      {"config.json." + random + ".tmp", true},
      {".other.json." + random + ".tmp", true},
      {".json." + random + ".tmp", true},
  };
  std::vector<std::string> expected = {"config.json"};
  for (const auto& c : cases) {
    put_file(c.name, "left over");
    make_written_ago(shared() / c.name, long_ago);
    if (c.kept) expected.push_back(c.name);
  }
  // listing is compared in sorted order, so the expected names are sorted too.
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(file_text("config.json"), "{}");
}

TEST_F(FileRulesTest, WriteKeepsATemporaryFileAWriterHoldsUntilItIsReleased) {
  const std::string held_name = std::string(".config.json.") + some_uuid + ".tmp";
  put_file(held_name, "a save in progress");
  make_written_ago(shared() / held_name, long_ago);
  {
    // While held, the write succeeds and leaves the day-old file; once the hold ends, the next
    // write removes it.
    const HeldFile held(shared() / held_name);
    ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
    EXPECT_EQ(listing(), (std::vector<std::string>{held_name, "config.json"}));
  }
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

// Where a hold cannot be seen (a file system whose locks are no-ops, as through some FUSE views),
// a live save's file looks unheld: only its age tells.
TEST_F(FileRulesTest, WriteKeepsAnUnheldTemporaryFileWrittenWithinTheHour) {
  const std::string name = std::string(".config.json.") + some_uuid + ".tmp";
  put_file(name, "a save in progress");
  const struct {
    const char* label;
    std::chrono::minutes age;
    bool kept;
  } cases[] = {
      {"just written", std::chrono::minutes(0), true},
      {"half an hour ago", std::chrono::minutes(30), true},
      {"two hours ago", std::chrono::minutes(120), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    make_written_ago(shared() / name, c.age);
    ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
    const std::vector<std::string> expected = c.kept ? std::vector<std::string>{name, "config.json"}
                                                     : std::vector<std::string>{"config.json"};
    EXPECT_EQ(listing(), expected);
  }
}

#if !defined(_WIN32)
// A writer in another PID namespace (a sandboxed or containerised console sharing the folder),
// here the first process of its namespace, as the `flock` tool holding the file as a writer does.
TEST_F(FileRulesTest, WriteJudgesAHolderInAnotherPidNamespaceByItsHoldAlone) {
  // A first unshare running true shows whether this machine allows a new PID namespace; if not,
  // the case is skipped.
  if (tq_test::run_program("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", "true"}, {}, root()).exit_code != 0) {
    GTEST_SKIP() << "this machine refuses a new PID namespace (unshare --pid --fork --mount-proc)";
  }
  const std::string held_name = std::string(".config.json.") + some_uuid + ".tmp";
  put_file(held_name, "a save in progress");
  make_written_ago(shared() / held_name, long_ago);
  const std::string held_path = (shared() / held_name).string();
  std::vector<char*> argv;
  // --kill-child ends the flock process when unshare dies, and flock holds the file exclusively
  // for the ten-minute sleep.
  std::vector<std::string> args = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                                   "flock", "--exclusive", held_path, "sleep", "600"};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t holder = -1;
  ASSERT_EQ(::posix_spawnp(&holder, "unshare", nullptr, nullptr, argv.data(), environ), 0);
  // Opens the file afresh and tries a non-blocking exclusive flock; if it is taken, close releases
  // it again, so the probe never keeps a hold.
  const auto lock_is_free = [&] {
    const int fd = ::open(held_path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
  };
  // No time limit on a loaded machine: the holder either takes its lock or ends.
  int holder_status = 0;
  while (lock_is_free() && ::waitpid(holder, &holder_status, WNOHANG) == 0) ::usleep(5000);
  ASSERT_FALSE(lock_is_free()) << "the holder never took its lock";

  // The holder's process is not visible from this namespace, yet its hold alone keeps the day-old
  // file.
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(listing(), (std::vector<std::string>{held_name, "config.json"}));

  // Its namespace ends with it, and with them its hold.
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The namespace's processes are gone as soon as the kernel has ended them.
  while (!lock_is_free()) ::usleep(5000);
  // With the hold gone, the same old file is removed by the next write.
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}
#endif

TEST_F(FileRulesTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
  // Nothing is created on the way: the missing folder is reported and still does not exist
  // afterwards.
  auto result = write_whole_file(shared() / "config.json", "{}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), os_error("No such file or directory (os error 2)", windows_error::path_not_found));
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(FileRulesTest, WriteOverAFolderFailsAndLeavesNoTemporaryFile) {
  // A folder in the file's place fails the write and stays a folder, with no temporary file left
  // beside it.
  put_folder("config.json");
  auto result = write_whole_file(shared() / "config.json", "{}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), os_error("Is a directory (os error 21)", windows_error::access_denied));
  EXPECT_TRUE(fs::is_directory(shared() / "config.json"));
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

#if !defined(_WIN32)
TEST_F(FileRulesTest, WriteCutShortLeavesThePreviousFileWhole) {
  const std::string previous(4000, 'p');
  put_file("config.json", previous);
  std::expected<void, platform::IoError> result;
  {
    // The limit is scoped, so it is lifted before the checks; a 5000-byte write against a 100-byte
    // limit fails with the file-too-large error.
    FileSizeLimit limit(100);
    result = write_whole_file(shared() / "config.json", std::string(5000, 'n'));
  }
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "File too large (os error 27)");
  // The 4000-byte previous file is intact, and no partial temporary file is left.
  EXPECT_EQ(file_text("config.json"), previous);
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

// Permission bits stop only an ordinary user, so these writes run as one.
TEST_F(FileRulesTest, WriteWhereTheFolderOrTheFileRefusesBehavesAsAnInPlaceWrite) {
  constexpr auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr auto writable = read_only | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const struct {
    const char* label;
    bool folder_writable;
    std::optional<fs::perms> file;  // none: no file yet
    const char* result;
    const char* text_after;
  } cases[] = {
      {"read-only folder, writable file: written in place", false, writable, "", "next"},
      {"read-only folder, read-only file", false, read_only, "Permission denied (os error 13)", "previous, longer"},
      {"read-only folder, no file", false, std::nullopt, "Permission denied (os error 13)", ""},
      {"writable folder, read-only file", true, read_only, "Permission denied (os error 13)", "previous, longer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from a fresh folder, since a read-only file or folder from the last case
    // would change the outcome.
    fs::remove_all(shared());
    put_folder("");
    if (c.file) {
      put_file("config.json", "previous, longer");
      fs::permissions(shared() / "config.json", *c.file);
    }
    // The folder gets either all bits or all bits minus the three write bits.
    fs::permissions(shared(), c.folder_writable ? fs::perms::all : fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    const auto outcome = as_ordinary_user([&] {
      auto result = write_whole_file(shared() / "config.json", "next");
      return result ? std::string() : result.error().to_string();
    });
    // Owner rights are restored before the checks or a skip; a skip here ends the whole test, not
    // just this case.
    fs::permissions(shared(), fs::perms::owner_all, fs::perm_options::add);
    if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(*outcome, c.result);
    EXPECT_EQ(file_text("config.json"), c.text_after);
    // config.json is expected if there was a file or the write succeeded (an empty result string);
    // otherwise the folder stays empty.
    EXPECT_EQ(listing(), c.file || !*c.result ? std::vector<std::string>{"config.json"} : std::vector<std::string>{});
  }
}

#else
// The runtime may hold the file open while reading it. Windows refuses to replace a file held
// without shared deletion; the save then writes in place.
TEST_F(FileRulesTest, WriteOverAFileHeldOpenByAnotherProgramGoesInPlace) {
  put_file("config.json", "previous, longer");
  // The reader shares reading and writing but not deletion, so the file cannot be replaced and the
  // new text must go in place.
  HANDLE reader = CreateFileW((shared() / "config.json").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const auto result = write_whole_file(shared() / "config.json", "next");
  CloseHandle(reader);
  ASSERT_TRUE(result.has_value()) << result.error().to_string();
  EXPECT_EQ(file_text("config.json"), "next");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, WriteOverAFileHeldWithoutSharedWritingFailsAndKeepsIt) {
  put_file("config.json", "previous");
  // Without FILE_SHARE_WRITE even an in-place write is refused, so the sharing violation comes
  // back and the old text stays.
  HANDLE reader = CreateFileW((shared() / "config.json").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const auto result = write_whole_file(shared() / "config.json", "next");
  CloseHandle(reader);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), windows_error::sharing_violation);
  EXPECT_EQ(file_text("config.json"), "previous");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, WriteOverAReadOnlyFileFailsAsAnOverwriteWould) {
  put_file("config.json", "previous");
  // The read-only attribute is cleared again before the checks so the fixture can remove the file;
  // the POSIX text is empty because only Windows runs this.
  ASSERT_TRUE(SetFileAttributesW((shared() / "config.json").c_str(), FILE_ATTRIBUTE_READONLY));
  const auto result = write_whole_file(shared() / "config.json", "next");
  SetFileAttributesW((shared() / "config.json").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), os_error("", windows_error::access_denied));
  EXPECT_EQ(file_text("config.json"), "previous");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}
#endif

TEST_F(FileRulesTest, CreateDirAllMakesEveryParentAndAcceptsAnExistingFolder) {
  // Both missing levels are made at once, and an existing folder is accepted; a path below a file
  // fails with not-a-directory, or on Windows already-exists.
  ASSERT_TRUE(create_dir_all(shared() / "a" / "b").has_value());
  EXPECT_TRUE(fs::is_directory(shared() / "a" / "b"));
  EXPECT_TRUE(create_dir_all(shared() / "a").has_value());
  put_file("file", "x");
  auto result = create_dir_all(shared() / "file" / "below");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), os_error("Not a directory (os error 20)", windows_error::already_exists));
}

}  // namespace
}  // namespace tq::api
