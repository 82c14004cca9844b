/*
 * Tests the user dictionary records in two forms: the file form (user_dict_to_pretty_json and
 * parse_user_dict_text) and the compact command form (to_json and from_json over a parsed
 * Document). It also tests DictEntryList, which keeps all pair texts in one buffer. ReferenceDict,
 * through its json::Schema specialization, is read and written by the general record reader and
 * writer. The dictionary's own faster paths must match those byte for byte and message for
 * message, even on every prefix of a text. Errors found while reading text carry a line and
 * column, while errors found in an already parsed value carry none.
 */
#include "tq/api/dict_records.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../src/dict_entry_codec.hpp"
#include "tq/api/json/value.hpp"

namespace tq::api {
namespace {

// The same file read by the general record reader alone, element by element into strings: what
// the dictionary's own list reader must match, records and messages alike.
struct ReferenceDict {
  std::vector<DictEntryText> entries;
  std::vector<std::string> excluded;
};

}  // namespace
}  // namespace tq::api

// The schema takes the name UserDictFile so the general reader's messages, such as "expected
// struct UserDictFile with 2 elements", read the same as the dictionary reader's; both fields are
// required, so either missing gives "missing field".
template <>
struct tq::api::json::Schema<tq::api::ReferenceDict> {
  static constexpr std::string_view name = "UserDictFile";
  static constexpr auto fields = std::tuple{
      required("entries", &ReferenceDict::entries),
      required("excluded", &ReferenceDict::excluded),
  };
};

namespace tq::api {
namespace {

using nlohmann::json;

// The command form, read from the text of an nlohmann value as the bridge would send it.
std::expected<UserDictFile, std::string> decode_dict(const json& value) {
  // The value is dumped to text and parsed again by the library's own Document, so from_json sees
  // what the bridge would deliver; text that fails to parse becomes the message "not JSON".
  const auto document = tq::api::json::Document::parse(value.dump());
  if (!document) return std::unexpected("not JSON");
  return UserDictFile::from_json(document->root());
}

TEST(UserDictFile, FileLayoutKeepsNonAsciiAndEscapesControlCharacters) {
  const UserDictFile dict{{{"привет", "שלום"}, {"", ""}, {"", ""}}, {"a\tb", "\x01", "q\"\\"}};
  const std::string text = user_dict_to_pretty_json(dict);
  EXPECT_EQ(text,
            "{\n"
            "  \"entries\": [\n"
            "    {\n"
            "      \"from\": \"привет\",\n"
            "      \"to\": \"שלום\"\n"
            "    },\n"
            "    {\n"
            "      \"from\": \"\",\n"
            "      \"to\": \"\"\n"
            "    },\n"
            "    {\n"
            "      \"from\": \"\",\n"
            "      \"to\": \"\"\n"
            "    }\n"
            "  ],\n"
            "  \"excluded\": [\n"
            "    \"a\\tb\",\n"
            "    \"\\u0001\",\n"
            "    \"q\\\"\\\\\"\n"
            "  ]\n"
            "}");
  auto back = parse_user_dict_text(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, dict);
}

TEST(UserDictFile, EmptyDictionaryForms) {
  // Empty lists are written as [] on the key's own line; the compact reply has no spaces at all,
  // 28 bytes.
  EXPECT_EQ(user_dict_to_pretty_json({}), "{\n  \"entries\": [],\n  \"excluded\": []\n}");
  const std::string reply = UserDictFile{}.to_json();
  EXPECT_EQ(reply, R"({"entries":[],"excluded":[]})");
  EXPECT_EQ(reply.size(), 28U);
  EXPECT_EQ(UserDictFile({{{"a", "b"}}, {"c"}}).to_json(), R"({"entries":[{"from":"a","to":"b"}],"excluded":["c"]})");
}

TEST(UserDictFile, TextAcceptsBothFormsAndSkipsUnknownKeys) {
  const UserDictFile expected{{{"a", "b"}, {"c", "d"}}, {"x"}};
  // Entries may be objects or two-element arrays, mixed in one list, with keys in any order.
  // Unknown keys are skipped whatever their value. The whole file may be an array of entries and
  // excluded. Whitespace, CR included, may surround any token.
  const char* const texts[] = {
      R"({"entries":[{"from":"a","to":"b"},["c","d"]],"excluded":["x"]})",
      R"({"excluded":["x"],"v":2,"entries":[{"note":{"n":[1]},"to":"b","from":"a"},{"to":"d","from":"c"}]})",
      R"([[["a","b"],{"from":"c","to":"d"}],["x"]])",
      " \r\n\t{ \"entries\" : [ [ \"a\" , \"b\" ] , [ \"c\" , \"d\" ] ] , \"excluded\" : [ \"x\" ] } \n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto dict = parse_user_dict_text(text);
    ASSERT_TRUE(dict) << dict.error();
    EXPECT_EQ(*dict, expected);
  }
}

// Long lists get their room from an estimate made partway through: whether the later entries are
// longer or shorter than the first ones, every entry is read, in order.
TEST(UserDictFile, LongListsReadWholeWhateverTheirEntriesLength) {
  for (const bool shorter_later : {true, false}) {
    UserDictFile dict;
    for (int i = 0; i < 5000; ++i) {
      // With shorter_later true, i=0 gives (true)==true and a 40-plus-character target, while
      // i=2000 gives false and an empty one; false flips this, so an estimate from the first
      // entries errs one way in one pass and the other way in the other.
      const bool long_entry = (i < 1500) == shorter_later;
      dict.entries.push_back({std::string("w").append(std::to_string(i)), long_entry ? std::string(40, 'x') + std::to_string(i) : ""});
    }
    dict.excluded = {"e"};
    SCOPED_TRACE(shorter_later);
    auto read = parse_user_dict_text(user_dict_to_pretty_json(dict));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, dict);
  }
}

TEST(UserDictFile, TextMessagesWithTheirPositions) {
  // Columns are 1-based and mark where reading stopped. {"entries":[]} is 14 characters, so the
  // missing excluded is reported at column 14, its closing brace. A third element in an entry
  // array gives "trailing characters", not a length error. A leading byte order mark fails at
  // column 1.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"entries":[]})", "missing field `excluded` at line 1 column 14"},
      {R"({"excluded":[]})", "missing field `entries` at line 1 column 15"},
      {"{}", "missing field `entries` at line 1 column 2"},
      {R"({"entries":[],"excluded":null})", "invalid type: null, expected a sequence at line 1 column 29"},
      {R"({"entries":{},"excluded":[]})", "invalid type: map, expected a sequence at line 1 column 11"},
      {R"({"entries":[["a"]],"excluded":[]})", "invalid length 1, expected struct DictEntry with 2 elements at line 1 column 17"},
      {R"({"entries":[[]],"excluded":[]})", "invalid length 0, expected struct DictEntry with 2 elements at line 1 column 14"},
      {R"({"entries":[["a","b","c"]],"excluded":[]})", "trailing characters at line 1 column 22"},
      {R"({"entries":[5],"excluded":[]})", "invalid type: integer `5`, expected struct DictEntry at line 1 column 13"},
      {R"({"entries":[{"from":"a"}],"excluded":[]})", "missing field `to` at line 1 column 24"},
      {R"({"entries":[{"from":"a","from":"b"}],"excluded":[]})", "duplicate field `from` at line 1 column 30"},
      {R"({"entries":[{"from":1,"to":"b"}],"excluded":[]})", "invalid type: integer `1`, expected a string at line 1 column 21"},
      {R"({"entries":[],"excluded":[null]})", "invalid type: null, expected a string at line 1 column 30"},
      {R"({"entries":[],"entries":[]})", "duplicate field `entries` at line 1 column 23"},
      {R"([[]])", "invalid length 1, expected struct UserDictFile with 2 elements at line 1 column 4"},
      {R"([[],[],[]])", "trailing characters at line 1 column 8"},
      {R"("dict")", R"(invalid type: string "dict", expected struct UserDictFile at line 1 column 6)"},
      {"\xEF\xBB\xBF{\"entries\":[],\"excluded\":[]}", "expected value at line 1 column 1"},
      {"{\"entries\":[],\"excluded\":[]}\n}", "trailing characters at line 2 column 1"},
      {"{\"entries\":[],\n\"excluded\":[", "EOF while parsing a list at line 2 column 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto dict = parse_user_dict_text(c.text);
    ASSERT_FALSE(dict);
    EXPECT_EQ(dict.error(), c.message);
  }
}

// The usual pair is read by a short way of its own; every other text, and every text cut short
// anywhere, must come out as the general reader reads it.
TEST(UserDictFile, ListReaderMatchesTheGeneralReaderOnEveryPrefix) {
  // The cases cover the writer's layout, spaced and compact forms, escapes and reordered keys,
  // plus unknown, duplicate, missing and mistyped values. They also cover a trailing comma, a
  // missing colon, near-miss key names and the array form. A raw control byte, invalid UTF-8, a
  // bad escape and a bare number complete the set.
  const char* const entries[] = {
      "{\n      \"from\": \"privet\",\n      \"to\": \"\xD0\xBF\xD1\x80\"\n    }",
      R"({"from":"a","to":"b"})",
      " \t\r\n{ \"from\" : \"a\" , \"to\" : \"b\" } ",
      R"({"from":"a\n\u00e9","to":"\"b\""})",
      R"({"to":"b","from":"a"})",
      R"({"from":"a","to":"b","note":[1,{"x":null}]})",
      R"({"from":"a","from":"b","to":"c"})",
      R"({"from":"a"})",
      R"({"from":"a","to":5})",
      R"({"from":"a","to":null})",
      R"({"from":"a","to":"b",})",
      R"({"from" "a","to":"b"})",
      R"({"fromm":"a","to":"b"})",
      R"({"fro":"a","to":"b"})",
      R"(["a","b"])",
      "{\"from\":\"a\x01\",\"to\":\"b\"}",
      "{\"from\":\"\xC3\xA9\",\"to\":\"\xC3\"}",
      R"({"from":"a\q","to":"b"})",
      "5",
  };
  std::vector<std::string> texts;
  for (const char* entry : entries) {
    // Each entry appears twice, so a reader that handles the first pair differently from later
    // ones is tested on both.
    texts.push_back(std::string(R"({"entries":[)") + entry + "," + entry + R"(],"excluded":["x"]})");
  }
  // The writer's own layout, where pairs are read one after another until one needs escapes.
  texts.push_back(user_dict_to_pretty_json({{{"a", "b"}, {"c", "d"}, {"e\n", "f"}, {"g", "h"}, {"i", "j\\"}}, {"x"}}));
  texts.push_back(user_dict_to_pretty_json({{{"a", "b"}, {"c", "d"}}, {}}) + "\n ");
  for (const std::string& text : texts) {
    // Every prefix, from empty to whole, is read; most are cut short and must fail with the
    // reference's message and position.
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view prefix(text.data(), length);
      for (const auto utf8 : {api::json::Utf8Text::Checked, api::json::Utf8Text::Unchecked}) {
        // Checked reading is given only prefixes that is_valid_utf8 accepts, so a cut through a
        // multi-byte sequence is tried only Unchecked.
        if (utf8 == api::json::Utf8Text::Checked && !api::json::is_valid_utf8(prefix)) continue;
        SCOPED_TRACE(std::string(prefix));
        const auto dict = parse_user_dict_text(prefix, utf8);
        const auto reference = api::json::parse_text<ReferenceDict>(prefix, utf8);
        ASSERT_EQ(dict.has_value(), reference.has_value());
        if (!dict) {
          EXPECT_EQ(dict.error(), reference.error());
          continue;
        }
        // Entries are compared field by field because the list holds DictEntry views while the
        // reference holds DictEntryText strings.
        ASSERT_EQ(dict->entries.size(), reference->entries.size());
        for (std::size_t i = 0; i < dict->entries.size(); ++i) {
          EXPECT_EQ(dict->entries[i].from, reference->entries[i].from);
          EXPECT_EQ(dict->entries[i].to, reference->entries[i].to);
        }
        EXPECT_EQ(dict->excluded, reference->excluded);
      }
    }
  }
}

// Pairs in the file layout are written by a short way of their own: the same bytes as the general
// record writer, in both layouts, wherever escapes or empty texts fall.
TEST(UserDictFile, ListWriterMatchesTheGeneralWriter) {
  // The third list mixes empty texts, non-ASCII, a tab, a quote, a backslash, a control byte and a
  // longer plain text, so escapes fall at the start, middle and end of texts.
  const std::vector<std::vector<DictEntryText>> lists = {
      {},
      {{"a", "b"}},
      {{"", ""}, {"privet", "\xD0\xBF\xD1\x80"}, {"tab\there", "q\"\\"}, {"\x01", "0123456789abcdefXYZ"}},
  };
  for (const auto& entries : lists) {
    UserDictFile dict;
    for (const auto& e : entries) dict.entries.push_back({e.from, e.to});
    dict.excluded = {"x"};
    const ReferenceDict reference{entries, {"x"}};
    // encode's result is dereferenced: Pretty must equal the file form and Compact the to_json
    // reply.
    EXPECT_EQ(user_dict_to_pretty_json(dict), *api::json::encode(reference, api::json::Writer::Layout::Pretty));
    EXPECT_EQ(dict.to_json(), *api::json::encode(reference, api::json::Writer::Layout::Compact));
  }
}

// All texts share one buffer; a pair keeps its own bounds there.
TEST(DictEntryList, KeepsEachPairsBoundsAndCopiesPairsOfItsOwn) {
  // Equality compares each pair's bounds, not just the shared bytes: "ab","c" and "a","bc" hold
  // the same "abc" yet differ.
  EXPECT_NE(DictEntryList({{"ab", "c"}}), DictEntryList({{"a", "bc"}}));
  EXPECT_NE(DictEntryList({{"a", ""}, {"", "b"}}), DictEntryList({{"a", "b"}, {"", ""}}));

  DictEntryList list{{"first", "erste"}, {"", ""}};
  // Each push may move the buffer the pushed pair views.
  for (int i = 0; i < 200; ++i) list.push_back(list[0]);
  ASSERT_EQ(list.size(), 202U);
  EXPECT_EQ(list[1], (DictEntry{"", ""}));
  std::size_t seen = 0;
  // Each entry is a DictEntry copied from the list; index 1, the empty pair, is skipped, and every
  // other entry must still be the first pair.
  for (const DictEntry entry : list) {
    if (seen++ != 1) {
      EXPECT_EQ(entry, (DictEntry{"first", "erste"}));
    }
  }
  EXPECT_EQ(seen, 202U);
  // text_size counts the bytes of all texts: 201 pairs of "first" and "erste" at 10 bytes each,
  // plus 0 for the empty pair, is 202*10-10 = 2010.
  EXPECT_EQ(list.text_size(), 202U * 10 - 10);
}

// The wording matches the text form without " at line ... column ...". The one difference is that
// a three-element array reports "invalid length 3, expected fewer elements in array" instead of
// "trailing characters".
TEST(UserDictFile, ValueMessagesCarryNoPosition) {
  const struct {
    const char* value;
    const char* message;
  } cases[] = {
      {"null", "invalid type: null, expected struct UserDictFile"},
      {"{}", "missing field `entries`"},
      {R"({"excluded":[]})", "missing field `entries`"},
      {R"({"entries":[]})", "missing field `excluded`"},
      {R"({"entries":[],"excluded":null})", "invalid type: null, expected a sequence"},
      {R"({"entries":[5],"excluded":[]})", "invalid type: integer `5`, expected struct DictEntry"},
      {R"({"entries":[["a","b","c"]],"excluded":[]})", "invalid length 3, expected fewer elements in array"},
      {R"({"entries":[["a"]],"excluded":[]})", "invalid length 1, expected struct DictEntry with 2 elements"},
      {R"({"entries":[{"to":"b"}],"excluded":[]})", "missing field `from`"},
      {R"({"entries":[{"from":"a","to":null}],"excluded":[]})", "invalid type: null, expected a string"},
      {R"({"entries":[],"excluded":[1.5]})", "invalid type: floating point `1.5`, expected a string"},
      {"[]", "invalid length 0, expected struct UserDictFile with 2 elements"},
      {"[[],[],[]]", "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto dict = decode_dict(json::parse(c.value));
    ASSERT_FALSE(dict);
    EXPECT_EQ(dict.error(), c.message);
  }
}

TEST(UserDictFile, ValueDecodesEntriesInEitherForm) {
  // Unknown keys at both levels are ignored, array and object entries mix, and the duplicate empty
  // excluded texts are both kept.
  auto dict = decode_dict(
      json::parse(R"({"entries":[["a","b"],{"to":"d","from":"c","x":[{}]}],"excluded":["", ""],"other":null})"));
  ASSERT_TRUE(dict) << dict.error();
  EXPECT_EQ(*dict, (UserDictFile{{{"a", "b"}, {"c", "d"}}, {"", ""}}));
}

}  // namespace
}  // namespace tq::api
