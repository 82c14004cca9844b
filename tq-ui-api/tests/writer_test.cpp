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

// Every level of indentation up to the deepest the writer keeps, from a one-byte estimate, so
// that each line break also makes its own room.
TEST(Writer, PrettyIndentationAtEveryDepth) {
  for (const int depth : {1, 7, 8, 9, 64}) {
    SCOPED_TRACE(depth);
    Writer w(Writer::Layout::Pretty, 1);
    std::string expected;
    for (int i = 0; i < depth; ++i) {
      w.begin_array();
      w.element();
      expected += "[\n" + std::string(2 * static_cast<std::size_t>(i + 1), ' ');
    }
    w.null();
    expected += "null";
    for (int i = depth; i > 0; --i) {
      w.end_array();
      expected += "\n" + std::string(2 * static_cast<std::size_t>(i - 1), ' ') + "]";
    }
    EXPECT_EQ(w.take(), expected);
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
