#include "tq/api/json/writer.hpp"

#include <gtest/gtest.h>

namespace tq::api::json {
namespace {

TEST(Writer, QuotesOnlyQuoteBackslashAndControlCharacters) {
  const struct {
    std::string_view text;
    const char* quoted;
  } cases[] = {
      {"", R"("")"},
      {"a\"b\\c/", R"("a\"b\\c/")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string_view("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"Привет שלום 😀", "\"Привет שלום 😀\""},
      // Escapes on either side of an eight-byte boundary, after a plain run of full words.
      {"0123456\"89abcdef\\ghijklmn\topqrstu\x1fv", R"("0123456\"89abcdef\\ghijklmn\topqrstu\u001fv")"},
      {"plain text of twenty-four bytes", R"("plain text of twenty-four bytes")"},
      // An escape in each copy's first or last piece: the word taken where the text ends, the
      // two overlapping words of an 8- to 16-byte text, the two halves of a 4- to 7-byte text, a
      // text under 4 bytes.
      {"0123456789abcdefg\"", R"("0123456789abcdefg\"")"},
      {"abcdefg\x01", R"("abcdefg\u0001")"},
      {"abcdefghij\"", R"("abcdefghij\"")"},
      {"\tabcdefghi", R"("\tabcdefghi")"},
      {"abc\n", R"("abc\n")"},
      {"ab\\", R"("ab\\")"},
      // Fills the writer's first room exactly as it stands; the escape at its end makes more.
      {"0123456789abc\x1f", R"("0123456789abc\u001f")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    std::string out;
    append_quoted(out, c.text);
    EXPECT_EQ(out, c.quoted);
    // The writer's own copy, from a buffer too small for the text: the escapes make room as they go.
    Writer w(Writer::Layout::Compact, 1);
    w.string(c.text);
    EXPECT_EQ(w.take(), c.quoted);
  }
}

void write_sample(Writer& w) {
  w.begin_object();
  w.key("list");
  w.begin_array();
  w.element();
  w.begin_object();
  w.key("a");
  w.unsigned_integer(18446744073709551615ULL);
  w.key("b");
  w.null();
  w.end_object();
  w.element();
  w.boolean(false);
  w.end_array();
  w.key("empty_list");
  w.begin_array();
  w.end_array();
  w.key("empty_map");
  w.begin_object();
  w.end_object();
  w.key("f");
  w.f32(0.1F);
  w.end_object();
}

TEST(Writer, CompactAndPrettyLayouts) {
  Writer compact(Writer::Layout::Compact);
  write_sample(compact);
  EXPECT_EQ(compact.take(),
            R"({"list":[{"a":18446744073709551615,"b":null},false],"empty_list":[],"empty_map":{},"f":0.1})");

  Writer pretty(Writer::Layout::Pretty);
  write_sample(pretty);
  EXPECT_EQ(pretty.take(),
            "{\n"
            "  \"list\": [\n"
            "    {\n"
            "      \"a\": 18446744073709551615,\n"
            "      \"b\": null\n"
            "    },\n"
            "    false\n"
            "  ],\n"
            "  \"empty_list\": [],\n"
            "  \"empty_map\": {},\n"
            "  \"f\": 0.1\n"
            "}");
}

// Every level of indentation, the ones copied whole and the deeper ones, with a record's members
// and an array's elements at the innermost level, from a one-byte estimate, so that each piece also
// makes its own room.
TEST(Writer, SeparatorsAndIndentationAtEveryDepth) {
  static constexpr MemberKey first("first");
  static constexpr MemberKey a_longer_name("a_name_longer_than_one_block_of_sixteen");
  for (const int depth : {1, 2, 7, 8, 9, 64, 100}) {
    for (const auto layout : {Writer::Layout::Compact, Writer::Layout::Pretty}) {
      const bool pretty = layout == Writer::Layout::Pretty;
      SCOPED_TRACE(std::to_string(depth) + (pretty ? " pretty" : " compact"));
      const auto line = [&](int level) {
        return pretty ? std::string("\n").append(2 * static_cast<std::size_t>(level), ' ') : std::string();
      };
      Writer w(layout, 1);
      std::string expected;
      for (int i = 1; i < depth; ++i) {
        w.begin_array();
        w.element();
        expected += "[";
        expected += line(i);
      }
      w.begin_object();
      w.member(first, true);
      w.begin_array();
      w.element();
      w.null();
      w.element();
      w.boolean(true);
      w.end_array();
      w.member(a_longer_name, false);
      w.begin_object();
      w.end_object();
      w.end_object();
      const std::string colon = pretty ? ": " : ":";
      expected += "{";
      expected += line(depth) + "\"first\"" + colon + "[" + line(depth + 1) + "null," + line(depth + 1) + "true" +
                  line(depth) + "]," + line(depth) + "\"a_name_longer_than_one_block_of_sixteen\"" + colon + "{}" +
                  line(depth - 1) + "}";
      for (int i = depth - 1; i > 0; --i) {
        w.end_array();
        expected += line(i - 1) + "]";
      }
      EXPECT_EQ(w.take(), expected);
    }
  }
}

TEST(Writer, KeepsTheFirstFailure) {
  Writer w(Writer::Layout::Compact);
  EXPECT_FALSE(w.failed());
  w.fail("first");
  w.fail("second");
  EXPECT_TRUE(w.failed());
  EXPECT_EQ(w.error(), "first");
}

}  // namespace
}  // namespace tq::api::json
