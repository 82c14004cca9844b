#include "tq/api/file_rules.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using FileRulesTest = testing::SharedFolderTest;
using testing::FileSizeLimit;

TEST_F(FileRulesTest, PresenceFollowsLinksAndCountsFolders) {
  put_file("file", "x");
  put_folder("config.json");
  fs::create_symlink(shared() / "file", shared() / "good-link");
  fs::create_symlink(shared() / "nowhere", shared() / "dangling-link");
  struct Case {
    const char* name;
    bool present;
  } cases[] = {
      {"file", true},          {"config.json", true},    {"good-link", true},
      {"dangling-link", false}, {"missing", false},      {"missing/below", false},
      {"file/below", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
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
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    put_file("f", text);
    EXPECT_EQ(read_whole_file(shared() / "f"), text);
  }
}

TEST_F(FileRulesTest, ReadRejectsEveryInvalidUtf8Form) {
  const std::string cases[] = {
      "\xFF",           "\x80",             "abc\xC3",          "\xC0\x80",  // overlong NUL
      "\xC1\xBF",       "\xE0\x80\xAF",     "\xED\xA0\x80",                 // surrogate
      "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",                              // above U+10FFFF
      "\xF5\x80\x80\x80", "\xE2\x82",         "\xE2\x28\xA1",      "12345678\xFE",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    put_file("f", "{\"a\": \"" + text + "\"}");
    auto result = read_whole_file(shared() / "f");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().to_string(), "stream did not contain valid UTF-8");
  }
}

TEST_F(FileRulesTest, ReadFailuresCarryTheSystemText) {
  put_folder("config.json");
  EXPECT_EQ(read_whole_file(shared() / "config.json").error().to_string(),
            "Is a directory (os error 21)");
  EXPECT_EQ(read_whole_file(shared() / "missing").error().to_string(),
            "No such file or directory (os error 2)");
}

TEST_F(FileRulesTest, WriteCreatesOrReplacesWithExactlyTheBytes) {
  fs::create_directories(shared());
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "first, the longer text").has_value());
  EXPECT_EQ(file_text("config.json"), "first, the longer text");
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "{}").has_value());
  EXPECT_EQ(file_text("config.json"), "{}");
  ASSERT_TRUE(write_whole_file(shared() / "empty", "").has_value());
  EXPECT_EQ(file_text("empty"), "");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json", "empty"}));
}

TEST_F(FileRulesTest, WriteKeepsTheModeAndWritesThroughALink) {
  put_file("real.json", "old");
  fs::permissions(shared() / "real.json", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.json", shared() / "config.json");
  ASSERT_TRUE(write_whole_file(shared() / "config.json", "new").has_value());
  EXPECT_TRUE(fs::is_symlink(shared() / "config.json"));
  EXPECT_EQ(file_text("real.json"), "new");
  EXPECT_EQ(fs::status(shared() / "real.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json", "real.json"}));
}

TEST_F(FileRulesTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
  auto result = write_whole_file(shared() / "config.json", "{}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(FileRulesTest, WriteOverAFolderFailsAndLeavesNoTemporaryFile) {
  put_folder("config.json");
  auto result = write_whole_file(shared() / "config.json", "{}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(shared() / "config.json"));
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, WriteCutShortLeavesThePreviousFileWhole) {
  const std::string previous(4000, 'p');
  put_file("config.json", previous);
  std::expected<void, platform::IoError> result;
  {
    FileSizeLimit limit(100);
    result = write_whole_file(shared() / "config.json", std::string(5000, 'n'));
  }
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "File too large (os error 27)");
  EXPECT_EQ(file_text("config.json"), previous);
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, WriteIntoAReadOnlyFolderLeavesThePreviousFileWhole) {
  if (running_as_root()) GTEST_SKIP() << "permission bits do not stop root";
  put_file("config.json", "previous");
  fs::permissions(shared(), fs::perms::owner_read | fs::perms::owner_exec);
  auto result = write_whole_file(shared() / "config.json", "next");
  fs::permissions(shared(), fs::perms::owner_all);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "Permission denied (os error 13)");
  EXPECT_EQ(file_text("config.json"), "previous");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, WriteOverAReadOnlyFileFailsAsAnOverwriteWould) {
  if (running_as_root()) GTEST_SKIP() << "permission bits do not stop root";
  put_file("config.json", "previous");
  fs::permissions(shared() / "config.json", fs::perms::owner_read);
  auto result = write_whole_file(shared() / "config.json", "next");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "Permission denied (os error 13)");
  EXPECT_EQ(file_text("config.json"), "previous");
  EXPECT_EQ(listing(), (std::vector<std::string>{"config.json"}));
}

TEST_F(FileRulesTest, CreateDirAllMakesEveryParentAndAcceptsAnExistingFolder) {
  ASSERT_TRUE(create_dir_all(shared() / "a" / "b").has_value());
  EXPECT_TRUE(fs::is_directory(shared() / "a" / "b"));
  EXPECT_TRUE(create_dir_all(shared() / "a").has_value());
  put_file("file", "x");
  auto result = create_dir_all(shared() / "file" / "below");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "Not a directory (os error 20)");
}

}  // namespace
}  // namespace tq::api
