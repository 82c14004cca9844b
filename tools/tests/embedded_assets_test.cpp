/*
 * Checks the embedded asset table against the built dist files: their bytes, the header of each
 * compressed stream, exact path lookup, and, outside Windows, the script hash for the content
 * security policy, recomputed with GLib.
 */
#include "embedded_assets.hpp"

#if !defined(_WIN32)
#include <glib.h>
#endif
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> read_dist(const std::string& rel) {
  // A file that cannot be opened reads as an empty vector, which the callers reject.
  std::ifstream in(std::filesystem::path(TQ_BINARY_DIR) / "dist" / rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kKeys[] = {"/index.html", "/assets/index.css", "/assets/index.js"};

TEST(EmbeddedAssets, HoldsExactlyThePageStyleAndScriptAsTheirDistBytes) {
  const auto table = tq::pro::embedded_asset_table();
  ASSERT_EQ(table.entries().size(), 3u);
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    const auto served = table.get(key);
    ASSERT_TRUE(served.has_value());
    // Dropping the key's leading slash gives the path relative to dist.
    const auto expected = read_dist(std::string(key).substr(1));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(*served, expected);
  }
}

// The low four bits of the first byte give the window (0b1011: 22 bits); a file of up to 64 KiB is one
// last meta-block with a four-nibble length, which makes the whole first byte 0x1b.
TEST(EmbeddedAssets, EveryStreamUsesA22BitWindow) {
  const auto table = tq::pro::embedded_asset_table();
  for (const auto& e : table.entries()) {
    SCOPED_TRACE(std::string(e.path));
    ASSERT_FALSE(e.compressed.empty());
    EXPECT_EQ(e.compressed[0] & 0x0f, 0x0b);
    // The size comes from the decoded asset, because the exact 0x1b byte holds only for single
    // meta-block files.
    if (table.get(e.path)->size() <= 65536) {
      EXPECT_EQ(e.compressed[0], 0x1b);
    }
  }
}

TEST(EmbeddedAssets, LookupIsExactAndCaseSensitive) {
  const auto table = tq::pro::embedded_asset_table();
  // Near misses must all fail: changed case, no leading slash, a trailing slash, a folder and the
  // empty path.
  for (const char* path : {"/Index.html", "/assets/INDEX.js", "/assets/index.CSS", "index.html", "/index.html/",
                           "/assets/", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(table.get(path).has_value());
  }
}

#if !defined(_WIN32)
TEST(EmbeddedAssets, ScriptHashSourceMatchesTheServedScript) {
  const auto table = tq::pro::embedded_asset_table();
  ASSERT_EQ(table.script_hashes().size(), 1u);
  const auto script = table.get("/assets/index.js");
  ASSERT_TRUE(script.has_value());
  gchar* hex = nullptr;
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, script->data(), static_cast<gssize>(script->size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  hex = g_base64_encode(digest, len);
  // The quoted source is 'sha256- plus 44 base64 characters of the 32-byte digest plus a closing
  // quote: 8 + 44 + 1 = 53 characters.
  const std::string expected = std::string("'sha256-") + hex + "'";
  g_free(hex);
  EXPECT_EQ(table.script_hashes()[0], expected);
  EXPECT_EQ(table.script_hashes()[0].size(), 53u);
  // The page is the one path whose policy carries the script's hash.
  EXPECT_EQ(table.csp_hashes("/index.html"), std::vector<std::string>{expected});
}
#endif

}  // namespace
