/*
 * Tests the per-launch bridge key, the page script built from it, and message_after_key, which
 * accepts a message only when it begins with the whole key and hands back the text after it.
 */
#include "bridge_script.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tq::webview {
namespace {

TEST(BridgeScript, EachLaunchGetsItsOwnKeyBuiltIntoTheScriptOnly) {
  const std::string key = new_bridge_key();
  // A key is 32 lowercase hex characters, and two calls give different keys.
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  EXPECT_NE(new_bridge_key(), key);

  const std::string script = bridge_script(key, "host.post");
  EXPECT_EQ(script.find("@KEY@"), std::string::npos);
  EXPECT_EQ(script.find("@POST@"), std::string::npos);
  EXPECT_NE(script.find("const post = host.post;"), std::string::npos);
  const auto at = script.find(key);
  ASSERT_NE(at, std::string::npos);
  // Both placeholders are replaced, the post expression is spliced into a constant, and the key
  // appears exactly once in the script.
  EXPECT_EQ(script.find(key, at + 1), std::string::npos);
}

TEST(BridgeScript, OnlyAMessageBehindTheWholeKeyIsTheBridges) {
  const std::string key = "00112233445566778899aabbccddeeff";
  const struct {
    std::string text;
    std::optional<std::string> body;
  } cases[] = {
      {key + R"({"cmd":"x"})", R"({"cmd":"x"})"},
      {key, ""},
      {R"({"cmd":"x"})", std::nullopt},
      {key.substr(0, 31) + R"({"cmd":"x"})", std::nullopt},
      {"10112233445566778899aabbccddeeff{}", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto body = message_after_key(c.text, key);
    EXPECT_EQ(body ? std::optional<std::string>(std::string(*body)) : std::nullopt, c.body);
  }
  // An empty key matches no message at all.
  EXPECT_EQ(message_after_key("{}", ""), std::nullopt);
}

}  // namespace
}  // namespace tq::webview
