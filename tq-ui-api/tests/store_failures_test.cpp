// How the reads and writes of the shared folder fail: a file the reader refuses, a folder or a file
// in the way, no folder to be found, a write cut short. Each failure is the operation's own message
// around the reader's or the system's, and leaves what was there as it was.
#include <gtest/gtest.h>

#include <expected>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shared_folder_fixture.hpp"
#include "tq/api/config_store.hpp"
#include "tq/api/runtime_link.hpp"
#include "tq/api/user_dictionary.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using StoreFailuresTest = testing::SharedFolderTest;

// Turns a result into the one string the tests compare: "succeeded" when it holds a value,
// otherwise the error's to_string(). A success that should have failed then shows as a mismatched
// message instead of a call to error() on a value.
template <typename T>
std::string failure_text(const CoreResult<T>& result) {
  return result ? "succeeded" : result.error().to_string();
}
// Does the same for results whose error is already a plain string, as read_user_dictionary and
// write_user_dictionary give here; their expected messages have no "Config error: " prefix.
template <typename T>
std::string failure_text(const std::expected<T, std::string>& result) {
  return result ? "succeeded" : result.error();
}

// One operation expected to fail. Its name labels the trace, run performs it and renders the
// outcome through failure_text, and error is the exact text expected.
struct Failure {
  const char* operation;
  std::function<std::string()> run;  // the failure's text
  std::string error;
};

// Runs each failure in list order under its own trace, so a mismatch names the operation. EXPECT
// rather than ASSERT lets the remaining operations still run after one differs.
void expect_failures(const std::vector<Failure>& failures) {
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.operation);
    EXPECT_EQ(failure.run(), failure.error);
  }
}

// Expected system message when a file operation meets a folder. Each operation's own prefix is
// added around it in the expectations below.
const std::string is_a_folder =
    tq_test::os_error("Is a directory (os error 21)", tq_test::windows_error::access_denied);
// Expected system message when a path passes through a plain file where a folder is needed; only
// the writes in FileInPlaceOfTheFolderFailsTheWrites expect it.
const std::string not_a_folder =
    tq_test::os_error("Not a directory (os error 20)", tq_test::windows_error::already_exists);
// Message when no folder can be resolved. Most operations return it bare; the dictionary's load
// and save add "Config error: " once more in front of it.
constexpr const char* unresolved = "Config error: Unable to resolve a config directory";

// A file the reader refuses fails every read with the reader's message, and is left as it is.
TEST_F(StoreFailuresTest, FileThatCannotBeReadFailsEachReadAndStays) {
  // The is_config check runs inside the lambda, so it holds for every case that uses
  // load_dictionary before the text is compared like the others.
  const auto load_dictionary = [] {
    auto loaded = load_user_dictionary();
    EXPECT_TRUE(loaded || loaded.error().is_config());
    return failure_text(loaded);
  };
  const auto read_dictionary = [] { return failure_text(read_user_dictionary()); };
  const auto load = [] { return failure_text(load_config()); };
  const auto read_status = [] { return failure_text(read_runtime_status()); };
  // Each case writes text to a file, runs one reader over it and expects the exact message,
  // positions included. The dictionary cases come in read/load pairs, showing that load adds only
  // "Config error: " to read's message.
  const struct {
    const char* file;
    std::string text;
    std::function<std::string()> read;
    std::string error;
  } cases[] = {
      {"config.json", "", load, "Config error: EOF while parsing a value at line 1 column 0"},
      {"config.json", "{}", load, "Config error: missing field `mode` at line 1 column 2"},
      {"config.json", "\xEF\xBB\xBF{}", load, "Config error: expected value at line 1 column 1"},
      {"config.json",
       R"({"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
       R"("hebrew_layout":"Si1452Classic","buffer_size":64,"hotkey2":")" "\xFF" R"("})",
       load, "IO error: stream did not contain valid UTF-8"},
      {"config.json", app_config_to_pretty_json(AppConfig::make_default()) + "\n}", load,
       "Config error: trailing characters at line 36 column 1"},
      {"dictionary_custom.json", "{\"entries\": [], \"excluded\": [\"\xC3\x28\"]}", read_dictionary,
       "Failed to read user dictionary: stream did not contain valid UTF-8"},
      {"dictionary_custom.json", "{\"entries\": [], \"excluded\": [\"\xC3\x28\"]}", load_dictionary,
       "Config error: Failed to read user dictionary: stream did not contain valid UTF-8"},
      {"dictionary_custom.json", R"({"entries":[]})", read_dictionary,
       "Failed to parse user dictionary: missing field `excluded` at line 1 column 14"},
      {"dictionary_custom.json", R"({"entries":[]})", load_dictionary,
       "Config error: Failed to parse user dictionary: missing field `excluded` at line 1 column 14"},
      {"dictionary_custom.json", "\xEF\xBB\xBF{}", read_dictionary,
       "Failed to parse user dictionary: expected value at line 1 column 1"},
      {"dictionary_custom.json", "\xEF\xBB\xBF{}", load_dictionary,
       "Config error: Failed to parse user dictionary: expected value at line 1 column 1"},
      {"runtime_status.json", "{\"backend\": \"\xED\xBF\xBF\"}", read_status,
       "IO error: stream did not contain valid UTF-8"},
      {"runtime_status.json", R"({"is_running": true, "is_pa)", read_status,
       "Config error: EOF while parsing a string at line 1 column 27"},
      {"runtime_status.json", R"({"is_running":true,"is_paused":false})", read_status,
       "Config error: missing field `backend` at line 1 column 37"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.error);
    put_file(c.file, c.text);
    EXPECT_EQ(c.read(), c.error);
    // A failed read must leave the file's bytes exactly as written; a reader that rewrote or
    // removed a bad file would fail here.
    EXPECT_EQ(file_text(c.file), c.text);
  }
}

TEST_F(StoreFailuresTest, FolderNamedLikeTheFileFailsReadAndWriteAndStays) {
  // Each store's file name is taken by a folder. The order of this list matters, because the whole
  // list is compared with listing() at the end.
  const std::vector<std::string> files = {"config.json", "dictionary_custom.json", "runtime_command.json",
                                          "runtime_status.json"};
  for (const auto& file : files) put_folder(file);
  // Reads and writes alike stop at the folder. save_user_dictionary puts "Config error: " around
  // write_user_dictionary's message, while the config and runtime operations report the bare IO
  // error.
  expect_failures({
      {"load_config", [] { return failure_text(load_config()); }, "IO error: " + is_a_folder},
      {"save_config", [] { return failure_text(save_config(AppConfig::make_default())); }, "IO error: " + is_a_folder},
      {"read_user_dictionary", [] { return failure_text(read_user_dictionary()); },
       "Failed to read user dictionary: " + is_a_folder},
      {"write_user_dictionary", [] { return failure_text(write_user_dictionary(UserDictFile{})); },
       "Failed to write user dictionary: " + is_a_folder},
      {"save_user_dictionary", [] { return failure_text(save_user_dictionary(UserDictFile{})); },
       "Config error: Failed to write user dictionary: " + is_a_folder},
      {"read_runtime_status", [] { return failure_text(read_runtime_status()); }, "IO error: " + is_a_folder},
      {"request_quit", [] { return failure_text(request_quit()); }, "IO error: " + is_a_folder},
  });
  // No operation removed or replaced a folder, and listing() shows no temporary or extra entry
  // beside the four.
  for (const auto& file : files) EXPECT_TRUE(fs::is_directory(shared() / file)) << file;
  EXPECT_EQ(listing(), files);
}

TEST_F(StoreFailuresTest, FileInPlaceOfTheFolderFailsTheWrites) {
  // A plain file is created where the writes need a folder, so any write that must create or enter
  // that folder meets a file instead.
  fs::create_directories(root() / "xdg");
  std::ofstream(root() / "xdg" / "Quorvel") << "a file in the way";
  // Only writes are listed, because they need the folder. write_user_dictionary fails while
  // creating the folder and says so; the others report an IO error.
  expect_failures({
      {"save_config", [] { return failure_text(save_config(AppConfig::make_default())); }, "IO error: " + not_a_folder},
      {"write_user_dictionary", [] { return failure_text(write_user_dictionary(UserDictFile{})); },
       "Failed to create directory: " + not_a_folder},
      {"request_pause", [] { return failure_text(request_pause()); }, "IO error: " + not_a_folder},
  });
  // The file in the way keeps its content; no write replaced it with a folder or truncated it.
  EXPECT_EQ(tq_test::file_text(root() / "xdg" / "Quorvel"), "a file in the way");
}

// The dictionary's load and save wrap its read and write messages, the config prefix included.
TEST_F(StoreFailuresTest, UnresolvableFolderFailsReadAndWrite) {
  make_unresolvable();
  // unresolved already begins with "Config error: ", so the dictionary's load and save, which add
  // that prefix again, give it twice.
  const std::string twice = std::string("Config error: ") + unresolved;
  expect_failures({
      {"load_config", [] { return failure_text(load_config()); }, unresolved},
      {"save_config", [] { return failure_text(save_config(AppConfig::make_default())); }, unresolved},
      {"read_user_dictionary", [] { return failure_text(read_user_dictionary()); }, unresolved},
      {"write_user_dictionary", [] { return failure_text(write_user_dictionary(UserDictFile{})); }, unresolved},
      {"load_user_dictionary", [] { return failure_text(load_user_dictionary()); }, twice},
      {"save_user_dictionary", [] { return failure_text(save_user_dictionary(UserDictFile{})); }, twice},
      {"read_runtime_status", [] { return failure_text(read_runtime_status()); }, unresolved},
      {"request_resume", [] { return failure_text(request_resume()); }, unresolved},
  });
}

#if !defined(_WIN32)
// A write cut short by the file-size limit leaves the previous file byte for byte and no
// temporary file beside it.
TEST_F(StoreFailuresTest, WriteCutShortLeavesThePreviousFileWhole) {
  // A non-default hotkey makes reads_previous, which compares with config, fail if the file read
  // back matched only the defaults.
  AppConfig config = AppConfig::make_default();
  config.hotkey = "Ctrl+Alt+Q";
  AppConfig longer_config = config;
  // Two hundred long names make the longer config's text larger than the previous file, so a size
  // limit equal to that file's size cuts the write short.
  longer_config.exclusion_list.assign(200, "some-long-process-name.exe");
  const UserDictFile dictionary{{{"privet", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}}, {"x"}};
  UserDictFile longer_dictionary = dictionary;
  // A hundred long excluded terms make the longer dictionary's text exceed the previous file's
  // size in the same way.
  longer_dictionary.excluded.assign(100, "a term long enough to pass the cap");
  // write_previous puts a file of known size, write_longer tries a larger one under the limit, and
  // reads_previous checks that the file still parses to the previous value. It is null for the
  // command file, which no reader here checks.
  const struct {
    const char* file;
    std::function<std::string()> write_previous;
    std::function<std::string()> write_longer;
    std::function<bool()> reads_previous;
    const char* error;
  } cases[] = {
      {"config.json", [&] { return failure_text(save_config(config)); },
       [&] { return failure_text(save_config(longer_config)); }, [&] { return load_config() == config; },
       "IO error: File too large (os error 27)"},
      {"dictionary_custom.json", [&] { return failure_text(write_user_dictionary(dictionary)); },
       [&] { return failure_text(write_user_dictionary(longer_dictionary)); },
       [&] { return read_user_dictionary() == dictionary; },
       "Failed to write user dictionary: File too large (os error 27)"},
      // "Quit" is the shorter kind: the longer command comes second.
      {"runtime_command.json", [] { return failure_text(request_quit()); },
       [] { return failure_text(request_toggle_pause()); }, nullptr, "IO error: File too large (os error 27)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // ASSERT ends the test if the first write fails, since every later check in the case depends
    // on that file.
    ASSERT_EQ(c.write_previous(), "succeeded");
    const std::string before = file_text(c.file);
    std::string error;
    {
      // The limit equals the previous file's size, so that much can be written but the longer text
      // cannot. The inner block ends the limit before the checks and the removal below.
      testing::FileSizeLimit limit(before.size());
      error = c.write_longer();
    }
    EXPECT_EQ(error, c.error);
    // The failed write must leave the old bytes. A write that first truncated the file in place
    // would leave it shorter or empty.
    EXPECT_EQ(file_text(c.file), before);
    if (c.reads_previous) {
      EXPECT_TRUE(c.reads_previous());
    }
    // Only the file itself is in the folder, so the cut-short write left no temporary file beside
    // it.
    EXPECT_EQ(listing(), std::vector<std::string>{c.file});
    // Removing the file empties the folder, so the next case's listing holds only that case's
    // file.
    fs::remove(shared() / c.file);
  }
}
#endif

}  // namespace
}  // namespace tq::api
