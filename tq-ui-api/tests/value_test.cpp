// The request value: number kinds from the text, members in key order with a repeated key's last
// value, what is refused, and the decoders' messages over it.
#include "tq/api/json/value.hpp"

#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <string>
#include <vector>

#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/json/codec.hpp"
#include "tq/platform/thread.hpp"

#include "../src/json/kept_storage.hpp"

namespace tq::api::json {
namespace {

Document parsed(std::string_view text) {
  auto document = Document::parse(text);
  EXPECT_TRUE(document) << text;
  return document ? std::move(*document) : Document();
}

TEST(RequestValue, NumberKindsAreSettledByTheText) {
  const struct {
    const char* text;
    ValueKind kind;
    const char* description;  // as the decoders' messages name it
  } cases[] = {
      {"0", ValueKind::Unsigned, "integer `0`"},
      {"18446744073709551615", ValueKind::Unsigned, "integer `18446744073709551615`"},
      {"18446744073709551616", ValueKind::Float, "floating point `1.8446744073709552e19`"},
      {"-0", ValueKind::Signed, "integer `0`"},
      {"-1", ValueKind::Signed, "integer `-1`"},
      {"-9223372036854775808", ValueKind::Signed, "integer `-9223372036854775808`"},
      {"-9223372036854775809", ValueKind::Float, "floating point `-9.223372036854776e18`"},
      {"1.0", ValueKind::Float, "floating point `1.0`"},
      {"-0.0", ValueKind::Float, "floating point `-0.0`"},
      {"1e2", ValueKind::Float, "floating point `100.0`"},
      {"1e-400", ValueKind::Float, "floating point `0.0`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Document document = parsed(c.text);
    EXPECT_EQ(document.root().kind(), c.kind);
    EXPECT_EQ(describe(document.root()), c.description);
  }
}

TEST(RequestValue, MembersInByteOrderOfKeysOneEachTheLastValueWinning) {
  const Document document = parsed(R"({"b":1,"é":2,"a":3,"B":4,"aa":5,"a":{"x":[6]},"":7,"b":8})");
  std::vector<std::string> order;
  for (const auto [key, value] : document.root().members()) order.emplace_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"", "B", "a", "aa", "b", "é"}));
  EXPECT_EQ(document.root().size(), 6U);
  EXPECT_EQ(document.root().find("b")->unsigned_value(), 8U);
  EXPECT_EQ(document.root().find("a")->find("x")->items().begin().operator*().unsigned_value(), 6U);
  EXPECT_FALSE(document.root().find("c"));

  // More members than the small-object path sorts, with repeats among them.
  std::string wide = "{";
  for (int i = 40; i-- > 0;) wide += "\"k" + std::to_string(i % 20) + "\":" + std::to_string(i) + ",";
  wide.back() = '}';
  const Document many = parsed(wide);
  EXPECT_EQ(many.root().size(), 20U);
  EXPECT_EQ(many.root().find("k3")->unsigned_value(), 3U);  // "k3":23 comes first in the text, "k3":3 last
  std::string previous;
  for (const auto [key, value] : many.root().members()) {
    EXPECT_LT(previous, key);
    previous = key;
  }
}

TEST(RequestValue, StringsArraysAndLiterals) {
  const Document document = parsed("\xEF\xBB\xBF [\"a\\u00e9\\n\", \"plain\", true, false, null, [], {}, [[1]]] ");
  std::vector<ValueKind> kinds;
  for (const Value item : document.root().items()) kinds.push_back(item.kind());
  EXPECT_EQ(kinds, (std::vector<ValueKind>{ValueKind::String, ValueKind::String, ValueKind::Boolean, ValueKind::Boolean,
                                           ValueKind::Null, ValueKind::Array, ValueKind::Object, ValueKind::Array}));
  auto item = document.root().items().begin();
  EXPECT_EQ((*item).string(), "a\xC3\xA9\n");
  EXPECT_EQ((*++item).string(), "plain");
  EXPECT_TRUE((*++item).boolean());
  EXPECT_EQ(document.root().size(), 8U);
}

TEST(RequestValue, RefusesWhatIsNotOneJsonValue) {
  const std::string_view texts[] = {
      "", " ", "{", "[1,]", R"({"a":1,})", "01", "1.", "-", "1e400", "-1e400", "tru", "nul", "'a'",
      R"("\ud800")", R"("\udc00")", R"("\q")", "\"a\x01\"", "\"\xC0\xAF\"", "{} {}", "[] x", "\xEF\xBB", "\xEF\xBB\xBF",
  };
  for (auto text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Document::parse(text));
  }
}

TEST(RequestValue, DeeplyNestedValuesNeedNoStack) {
  constexpr std::size_t depth = 100'000;
  const std::string text = std::string(depth, '[') + "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') +
                           "}" + std::string(depth, ']');
  bool ok = false;
  auto run = platform::run_on_thread("deep-value", std::size_t{1} << 20, [&] { ok = Document::parse(text).has_value(); });
  ASSERT_TRUE(run);
  EXPECT_TRUE(ok);
}

// A large document's storage serves the next large one read on the thread: whatever came before
// (a larger one, a refused one, one still alive), each reads exactly its own text.
TEST(RequestValue, LargeDocumentsReadOneAfterAnotherEachHoldOnlyTheirOwn) {
  const auto large = [](std::size_t count, std::string_view word) {
    std::string text = "{\"list\":[";
    for (std::size_t i = 0; i < count; ++i) {
      if (i != 0) text += ',';
      text += "{\"k\":\"" + std::string(word) + std::to_string(i) + "\\n\",\"n\":" + std::to_string(i) + "}";
    }
    return text + "],\"z\":true}";
  };
  const auto check = [](const Document& document, std::size_t count, std::string_view word) {
    const auto list = document.root().find("list");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), count);
    std::size_t i = 0;
    for (const Value item : list->items()) {
      ASSERT_EQ(item.find("k")->string(), std::string(word) + std::to_string(i) + "\n");
      ASSERT_EQ(item.find("n")->unsigned_value(), i);
      ++i;
    }
    EXPECT_EQ(document.root().size(), 2U);
  };
  check(parsed(large(40'000, "first")), 40'000, "first");
  EXPECT_FALSE(Document::parse(large(30'000, "refused") + "]").has_value());
  const Document second = parsed(large(20'000, "second"));
  const Document third = parsed(large(30'000, "third"));
  check(second, 20'000, "second");
  check(third, 30'000, "third");
}

#if defined(__GLIBC__)
// What the allocator has handed out and not had back (on this thread's arena and in mappings).
std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A dictionary's request of about `size` bytes (28 MB: very large), whose storage is several times
// its text.
std::string request_of(std::size_t size = 28'000'000) {
  std::string text = "{\"entries\":[";
  for (int i = 0; text.size() < size; ++i) {
    if (i != 0) text += ',';
    text += R"({"from":"privet)" + std::to_string(i) + R"(","to":"\u043f\u0440\u0438"})";
  }
  return text + "]}";
}

// What a large request leaves on its thread for the next one is bounded: a one-off 28 MB
// request's storage, several times its text, goes with it.
TEST(RequestValue, AVeryLargeDocumentLeavesNoStorageBehind) {
  const std::string text = request_of();
  (void)parsed(request_of(300'000));  // whatever came before on this thread
  const std::size_t before = heap_in_use();
  {
    const Document document = parsed(text);
    EXPECT_GT(heap_in_use(), before + text.size());
  }
  EXPECT_LT(heap_in_use(), before + 4 * 1024 * 1024);
}

// Requests that large one after another keep their storage for the next (it would be faulted in
// afresh each time), until a smaller large one comes.
TEST(RequestValue, VeryLargeDocumentsInARowKeepTheirStorageUntilASmallerOneComes) {
  const std::string text = request_of();
  const std::string smaller = request_of(300'000);
  (void)parsed(smaller);  // whatever came before on this thread
  const std::size_t before = heap_in_use();
  (void)parsed(text);
  EXPECT_LT(heap_in_use(), before + 4 * 1024 * 1024) << "the first of them";
  (void)parsed(text);
  EXPECT_GT(heap_in_use(), before + text.size()) << "the second of them";
  (void)parsed(smaller);
  EXPECT_LT(heap_in_use(), before + 4 * 1024 * 1024) << "after the smaller one";
}
#endif

// The storage kept between calls, over sequences of calls' needs (limit 100).
TEST(KeptStorage, MoreThanTheLimitIsKeptOnlyWhileCallsThatLargeFollowOneAnother) {
  const struct {
    const char* what;
    std::vector<std::size_t> earlier;  // what the calls before needed
    std::size_t capacity, used;
    bool kept;
  } cases[] = {
      {"within the limit, first call", {}, 100, 100, true},
      {"within the limit after a larger call", {1000}, 90, 10, true},
      {"a one-off large call", {10, 20}, 1000, 1000, false},
      {"the second large call in a row", {1000}, 1000, 1000, true},
      {"a file grown between saves", {900}, 1600, 1000, true},
      {"a smaller call after large ones", {1000, 1000}, 1000, 300, false},
  };
  for (const auto& c : cases) {
    KeptStorageBound bound(100);
    for (const std::size_t used : c.earlier) (void)bound.keep(used, used);
    EXPECT_EQ(bound.keep(c.capacity, c.used), c.kept) << c.what;
  }
}

// The decoders' messages over request values, the number kinds and member order included.
TEST(RequestValue, DecoderMessages) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"entries":[],"excluded":-0})", "invalid type: integer `0`, expected a sequence"},
      {R"({"excluded":[1.5],"entries":[]})", "invalid type: floating point `1.5`, expected a string"},
      // Members are decoded in key order: "entries" fails before "excluded" wherever it stands.
      {R"({"excluded":7,"entries":null})", "invalid type: null, expected a sequence"},
      // The last of a repeated key is the one decoded.
      {R"({"entries":[],"excluded":[],"excluded":"x"})", R"(invalid type: string "x", expected a sequence)"},
      {R"({"entries":[{"from":"a"}],"excluded":[]})", "missing field `to`"},
      {R"({"entries":[["a"]],"excluded":[]})", "invalid length 1, expected struct DictEntry with 2 elements"},
      {R"([[],[],[]])", "invalid length 3, expected fewer elements in array"},
      {R"("x")", R"(invalid type: string "x", expected struct UserDictFile)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Document document = parsed(c.text);
    auto dict = UserDictFile::from_json(document.root());
    ASSERT_FALSE(dict);
    EXPECT_EQ(dict.error(), c.message);
  }
  const Document repeated = parsed(R"({"entries":[{"to":"b","from":"x","from":"a"}],"excluded":["t"],"entries":[["c","d"]]})");
  auto dict = UserDictFile::from_json(repeated.root());
  ASSERT_TRUE(dict) << dict.error();
  EXPECT_EQ(*dict, (UserDictFile{{{"c", "d"}}, {"t"}}));
  // An enumeration's one-member object counts its members after the repeats are folded.
  const Document config = parsed(R"({"mode":{"Manual":null,"Manual":null},"hotkey":"P","confidence_threshold":0,)"
                                 R"("exclusion_list":[],"hebrew_layout":"Si1452Classic","buffer_size":1})");
  auto decoded = AppConfig::from_json(config.root());
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->mode, SwitchMode::Manual);
}

}  // namespace
}  // namespace tq::api::json
