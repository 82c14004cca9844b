#include "tq/api/user_dictionary.hpp"

#include <gtest/gtest.h>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using UserDictionaryTest = testing::SharedFolderTest;

UserDictFile sample_dictionary() {
  UserDictFile dict;
  dict.entries = {{"privet", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
                  {"", "empty source"},
                  {"shalom", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
                  {"shalom", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"}};
  dict.excluded = {"tab\there", "ctl\x01", "\"quoted\\\""};
  return dict;
}

TEST_F(UserDictionaryTest, AbsentFileReadsEmptyAndCreatesNothing) {
  auto dict = load_user_dictionary();
  ASSERT_TRUE(dict.has_value()) << dict.error().to_string();
  EXPECT_TRUE(dict->entries.empty());
  EXPECT_TRUE(dict->excluded.empty());
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(UserDictionaryTest, SaveCreatesTheFolderWritesTheLayoutAndReadsBack) {
  ASSERT_TRUE(save_user_dictionary(UserDictFile{}).has_value());
  EXPECT_EQ(file_text("dictionary_custom.json"), "{\n  \"entries\": [],\n  \"excluded\": []\n}");

  const UserDictFile dict = sample_dictionary();
  ASSERT_TRUE(save_user_dictionary(dict).has_value());
  EXPECT_EQ(file_text("dictionary_custom.json"), user_dict_to_pretty_json(dict));
  EXPECT_EQ(listing(), (std::vector<std::string>{"dictionary_custom.json"}));
  auto loaded = load_user_dictionary();
  ASSERT_TRUE(loaded.has_value()) << loaded.error().to_string();
  ASSERT_EQ(loaded->entries.size(), dict.entries.size());
  for (std::size_t i = 0; i < dict.entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded->entries[i].from, dict.entries[i].from);
    EXPECT_EQ(loaded->entries[i].to, dict.entries[i].to);
  }
  EXPECT_EQ(loaded->excluded, dict.excluded);

  // A smaller dictionary after the larger one: nothing of the longer text is left over, whether
  // it was last read or last written.
  const UserDictFile small{{{"a", "b"}}, {}};
  ASSERT_TRUE(save_user_dictionary(small).has_value());
  EXPECT_EQ(file_text("dictionary_custom.json"), user_dict_to_pretty_json(small));
  ASSERT_TRUE(save_user_dictionary(dict).has_value());
  ASSERT_TRUE(load_user_dictionary().has_value());
  ASSERT_TRUE(save_user_dictionary(small).has_value());
  EXPECT_EQ(file_text("dictionary_custom.json"), user_dict_to_pretty_json(small));
  EXPECT_EQ(load_user_dictionary(), small);
}

// The file's UTF-8 is checked as it is read: bytes that are not UTF-8 fail the read wherever they
// stand (in a pair, in a skipped value, after a broken rule or outside any string), exactly as a
// check of the whole text before parsing would.
TEST_F(UserDictionaryTest, BytesThatAreNotUtf8FailTheReadWhereverTheyStand) {
  const std::string saved = user_dict_to_pretty_json(sample_dictionary());
  const std::string bad = "\xD0\x28";
  const auto replaced = [&](std::string_view what, const std::string& with) {
    std::string text = saved;
    return text.replace(text.find(what), what.size(), with);
  };
  const std::string texts[] = {
      replaced("privet", "priv" + bad),
      replaced("\xD0\xBF\xD1\x80", "\xD0\xBF" + bad),
      replaced("shalom", "shalom\xFF"),
      replaced("\"excluded\"", "\"note\": [\"ok\", {\"x\": \"" + bad + "\"}], \"excluded\""),
      replaced("\"excluded\"", "\"n" + bad + "te\": 1, \"excluded\""),
      replaced("\"excluded\"", "\"excluded\": 5, \"x\": \"" + bad + "\", \"excluded\""),
      saved + " " + bad,
      bad + saved,
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 200));
    put_file("dictionary_custom.json", text);
    auto read = read_user_dictionary();
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), "Failed to read user dictionary: stream did not contain valid UTF-8");
  }
  // Non-ASCII text in a skipped value is read past; a broken rule in UTF-8 text is a parse failure.
  put_file("dictionary_custom.json", replaced("\"excluded\"", "\"note\": \"\xD7\xA9\", \"excluded\""));
  EXPECT_EQ(read_user_dictionary(), sample_dictionary());
  put_file("dictionary_custom.json", replaced("\"excluded\"", "\"excluded\": 5, \"excluded\""));
  EXPECT_EQ(read_user_dictionary().error(),
            "Failed to parse user dictionary: invalid type: integer `5`, expected a sequence at line 20 column 15");
}

}  // namespace
}  // namespace tq::api
