/*
 * Tests serve_asset against real Brotli output: the fixture compresses texts with the library's
 * encoder, puts them in an asset table, and the cases show which request paths map to which entry
 * and content type.
 */
#include "asset_serving.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> compress(const std::string& text) {
  // The buffer is sized from the encoder's bound. size goes in as the capacity and comes back as
  // the count of bytes written, which the resize keeps.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

std::string text_of(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

struct Fixture {
  std::vector<std::uint8_t> page = compress("<!doctype html><title>t</title>");
  std::vector<std::uint8_t> style = compress("body{}");
  std::vector<std::uint8_t> script = compress("export {};");
  // Cut to half its length, this stream cannot decompress, and serving it yields no value rather
  // than a partial body.
  std::vector<std::uint8_t> broken = [] {
    auto b = compress("a fairly long text that compresses into more than a few bytes, repeated, repeated");
    b.resize(b.size() / 2);
    return b;
  }();
  std::vector<std::uint8_t> other = compress("x");
  // The vectors are declared above entries, so they are built before the entries refer to them.
  tq::webview::AssetEntry entries[5] = {
      {"/index.html", page}, {"/assets/index.css", style}, {"/assets/index.js", script},
      {"/assets/broken.js", broken}, {"/data.bin", other}};
  tq::webview::AssetTable table{entries, {}, {}};
};

// Percent escapes are decoded before lookup, including "%2f" as a slash, and one trailing slash is
// tolerated. An empty path and "/" both serve "/index.html", and an unlisted extension gets
// application/octet-stream.
TEST(AssetServing, RequestPathsSelectTheirEntryWithItsContentType) {
  Fixture f;
  struct Case {
    const char* request;
    const char* body;
    const char* type;
  } cases[] = {
      {"/index.html", "<!doctype html><title>t</title>", "text/html"},
      {"", "<!doctype html><title>t</title>", "text/html"},
      {"/", "<!doctype html><title>t</title>", "text/html"},
      {"/assets/index.css", "body{}", "text/css"},
      {"/assets/index.js", "export {};", "text/javascript"},
      {"/assets/index.js/", "export {};", "text/javascript"},
      {"/assets/%69ndex%2Ejs", "export {};", "text/javascript"},
      {"/assets%2findex.css", "body{}", "text/css"},
      {"/data.bin", "x", "application/octet-stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const auto r = tq::webview::serve_asset(f.table, c.request);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(text_of(r->body), c.body);
    EXPECT_EQ(r->content_type, c.type);
  }
}

// Matching is case-sensitive and needs a leading slash. A doubled trailing slash, a directory, a
// decoded NUL, and bad or cut-off escapes are all not found.
TEST(AssetServing, AnythingElseIsNotFound) {
  Fixture f;
  for (const char* request : {"/Index.html", "/assets/INDEX.css", "/index.html//", "index.html", "/assets",
                              "/assets/broken.js", "/index.html%00", "/assets/%zz.js", "/index.html%2", "/index.html%", "/missing"}) {
    SCOPED_TRACE(request);
    EXPECT_FALSE(tq::webview::serve_asset(f.table, request).has_value());
  }
}

TEST(AssetServing, EachRequestDecompressesAfresh) {
  Fixture f;
  auto first = tq::webview::serve_asset(f.table, "/index.html");
  ASSERT_TRUE(first.has_value());
  // The first body is overwritten to show that the second request's body is not shared with it.
  first->body.assign(3, 'z');
  const auto second = tq::webview::serve_asset(f.table, "/index.html");
  EXPECT_EQ(text_of(second->body), "<!doctype html><title>t</title>");
}

}  // namespace
