#include "asset_responder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tq::webview {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Brotli streams of one uncompressed meta-block each: header, the text, end of stream.
constexpr std::uint8_t style[] = {0x8b, 0x02, 0x80, 'b', 'o', 'd', 'y', '{', '}', 0x03};
constexpr std::uint8_t page[] = {0x0b, 0x04, 0x80, '<', 'p', '>', 'h', 'i', '<', '/', 'p', '>', 0x03};
constexpr AssetEntry entries[] = {{"/index.html", page}, {"/assets/index.css", style}};
constexpr AssetTable table{entries, {}, {}};

TEST(AssetResponder, AnAssetOfTheAppsOriginIsServedWithItsTypeAndTheContextsPolicy) {
  const struct Case {
    const char* uri;
    const char* path;
    std::optional<std::string> csp;
    int status;
    const char* reason;
    const char* type;
    Headers headers;
    const char* body;
  } cases[] = {
      {"quorvel://app/assets/index.css", "/assets/index.css", std::nullopt, 200, "OK", "text/css",
       {{"Content-Type", "text/css"}}, "body{}"},
      {"quorvel://app", "", std::nullopt, 200, "OK", "text/html", {{"Content-Type", "text/html"}}, "<p>hi</p>"},
      {"quorvel://app/index.html", "/index.html", "default-src 'self'", 200, "OK", "text/html",
       {{"Content-Type", "text/html"}, {"Content-Security-Policy", "default-src 'self'"}}, "<p>hi</p>"},
      {"quorvel://app/missing.js", "/missing.js", std::nullopt, 404, "Not Found", "text/plain", {}, ""},
      {"quorvel://app/missing.js", "/missing.js", "default-src 'self'", 404, "Not Found", "text/plain", {}, ""},
      {"quorvel://apple/index.html", "/index.html", std::nullopt, 404, "Not Found", "text/plain", {}, ""},
      {"", "/index.html", std::nullopt, 404, "Not Found", "text/plain", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uri) + (c.csp ? " with a policy" : ""));
    // The path is passed apart from the URI, so the origin cases reuse a path that exists to show
    // that the URI alone decides the refusal. An empty path serves "/index.html".
    const SchemeResponse r = respond_to_asset_request(table, SecuritySettings{c.csp, {}}, c.uri, c.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.content_type, c.type);
    EXPECT_EQ(r.headers, c.headers);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), c.body);
  }
}

}  // namespace
}  // namespace tq::webview
