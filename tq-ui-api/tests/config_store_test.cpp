/*
 * Exercises load_config and save_config in the per-test shared folder from SharedFolderTest. A
 * missing file loads as the default and leaves the disk untouched. A file with CRLF line ends
 * saves back with LF only. A file holding only the required keys gets every other key from the
 * default. A legacy undo hotkey value is rewritten in memory while the file stays as written. A
 * save creates the folder and reads back equal. The fixture's shared(), put_file, file_text,
 * listing and as_ordinary_user set up each case and inspect what ends up on disk.
 */
#include "tq/api/config_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using ConfigStoreTest = testing::SharedFolderTest;

// The six keys a reader requires, so each case adds only what it is about.
std::string minimal_config(std::string_view extra = "") {
  // extra is spliced in just before the closing brace, so it must begin with a comma; for example
  // minimal_config(R"(,"x":1)") ends with "buffer_size":64,"x":1}.
  return std::string(R"({"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,)"
                     R"("exclusion_list":[],"hebrew_layout":"Si1452Classic","buffer_size":64)") +
         std::string(extra) + "}";
}

TEST_F(ConfigStoreTest, AbsentFileLoadsTheDefaultAndCreatesNothing) {
  auto config = load_config();
  ASSERT_TRUE(config.has_value()) << config.error().to_string();
  EXPECT_EQ(*config, AppConfig::make_default());
  EXPECT_EQ(config->hotkey, "Pause");
  // Even the folder must not exist afterwards: a load only reads, so nothing appears on disk until
  // the first save.
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(ConfigStoreTest, CrlfFileLoadsAndIsSavedWithLineFeeds) {
  AppConfig config = AppConfig::make_default();
  config.hotkey = "Ctrl+Space";
  config.exclusion_list = {"game.exe", "vm.exe"};
  const std::string lf = app_config_to_pretty_json(config);
  std::string crlf;
  // Each LF becomes CRLF, so the file differs from the writer's output only in line ends; the
  // saved text is later compared with lf exactly, so no CR may survive the round trip.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  put_file("config.json", crlf);

  auto loaded = load_config();
  ASSERT_TRUE(loaded.has_value()) << loaded.error().to_string();
  EXPECT_EQ(*loaded, config);
  ASSERT_TRUE(save_config(*loaded).has_value());
  EXPECT_EQ(file_text("config.json"), lf);
}

TEST_F(ConfigStoreTest, RequiredKeysAloneLoadAsDefaultsAndSaveAllThirtyKeys) {
  put_file("config.json", minimal_config());
  auto config = load_config();
  ASSERT_TRUE(config.has_value()) << config.error().to_string();
  EXPECT_EQ(*config, AppConfig::make_default());
  ASSERT_TRUE(save_config(*config).has_value());
  const std::string text = file_text("config.json");
  // The file ends with "\n}" and no final newline, and trigger_settle_ms, which the minimal file
  // lacks, is written last with its default 15: missing keys are filled in on save, not left out.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 34);  // 35 lines, none after the brace
  EXPECT_TRUE(text.ends_with("\n}"));
  EXPECT_NE(text.find("\n  \"trigger_settle_ms\": 15\n}"), std::string::npos);
}

TEST_F(ConfigStoreTest, LegacyUndoHotkeyIsMigratedInMemoryOnly) {
  using namespace std::string_literals;
  // Only an exact, ASCII case-insensitive ctrl+alt+backspace under undo_hotkey becomes
  // Shift+Pause. A trailing space, a dropped letter, a hyphen, a non-ASCII letter or a trailing
  // NUL keeps the value as written. The same text under pause_hotkey is left alone, and
  // pause_hotkey otherwise loads as Ctrl+Shift+P.
  struct Case {
    std::string extra;
    std::string undo_hotkey;
    const char* pause_hotkey;
  } cases[] = {
      {R"(,"undo_hotkey":"ctrl+alt+backspace")", "Shift+Pause", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"CTRL+ALT+BACKSPACE")", "Shift+Pause", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"Ctrl+Alt+BackSpace")", "Shift+Pause", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"ctrl+alt+backspace ")", "ctrl+alt+backspace ", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"ctrl+alt+backspac")", "ctrl+alt+backspac", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"ctrl-alt+backspace")", "ctrl-alt+backspace", "Ctrl+Shift+P"},
      // U+017F folds to "s" only under full Unicode folding; the byte length differs too.
      {R"(,"undo_hotkey":"ctrl+alt+back\u017Fpace")", "ctrl+alt+back\xC5\xBFpace", "Ctrl+Shift+P"},
      {R"(,"undo_hotkey":"ctrl+alt+backspace\u0000")", "ctrl+alt+backspace\0"s, "Ctrl+Shift+P"},
      {R"(,"pause_hotkey":"ctrl+alt+backspace")", "Shift+Pause", "ctrl+alt+backspace"},
      {R"(,"undo_hotkey":"Ctrl+Z")", "Ctrl+Z", "Ctrl+Shift+P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    const std::string text = minimal_config(c.extra);
    put_file("config.json", text);
    auto config = load_config();
    ASSERT_TRUE(config.has_value()) << config.error().to_string();
    EXPECT_EQ(config->undo_hotkey, c.undo_hotkey);
    EXPECT_EQ(config->pause_hotkey, c.pause_hotkey);
    // The file is compared with the text written, so the migration is never saved back.
    EXPECT_EQ(file_text("config.json"), text);
  }
}

TEST_F(ConfigStoreTest, SaveCreatesTheFolderAndRoundTrips) {
  AppConfig config = AppConfig::make_default();
  config.confidence_threshold = 0.3f;
  // The largest 64-bit unsigned value, a float with no exact binary form and non-ASCII words must
  // all come back equal after a save and a load.
  config.buffer_size = 18446744073709551615ULL;
  config.spellcheck_accepted_words = {"Grüße", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"};
  ASSERT_TRUE(save_config(config).has_value());
  EXPECT_EQ(file_text("config.json"), app_config_to_pretty_json(config));
  // A single entry shows the save made the missing folder and left no temporary file beside the
  // config.
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));

  auto loaded = load_config();
  ASSERT_TRUE(loaded.has_value()) << loaded.error().to_string();
  EXPECT_EQ(*loaded, config);
}

#if !defined(_WIN32)
// A folder the user may not write still takes a save of a file the user may write, in place.
TEST_F(ConfigStoreTest, SaveIntoAReadOnlyFolderWritesAWritableFileInPlace) {
  ASSERT_TRUE(save_config(AppConfig::make_default()).has_value());
  // The file becomes writable by everyone, while the folder is left with read and search bits
  // only, so nothing new can be created in it; only the existing file can take the save.
  fs::permissions(shared() / "config.json", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(shared(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  AppConfig next = AppConfig::make_default();
  next.hotkey = "F9";
  // as_ordinary_user gives an empty optional where it cannot drop to an ordinary user; the lambda
  // turns the result into "saved" or the error text so it can be checked after the rights are
  // restored.
  const auto outcome = as_ordinary_user([&] {
    auto result = save_config(next);
    return result ? std::string("saved") : result.error().to_string();
  });
  // Owner rights return to the folder before any check or skip, so the fixture can still remove
  // it.
  fs::permissions(shared(), fs::perms::owner_all, fs::perm_options::add);
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(*outcome, "saved");
  EXPECT_EQ(load_config().value().hotkey, "F9");
  // Still one file: the save went into the existing file, not through a new one the folder would
  // refuse.
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}
#endif

}  // namespace
}  // namespace tq::api
