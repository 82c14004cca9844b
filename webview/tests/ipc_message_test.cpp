/*
 * Tests parse_ipc_message on the "args" and "bytes" forms, the not-found text, and is_app_origin.
 */
#include "ipc_message.hpp"

#include <gtest/gtest.h>

namespace {

using tq::webview::parse_ipc_message;
using tq::webview::RawBytes;

using tq::api::json::Document;

TEST(IpcMessage, CarriesTheNameAndTheArgumentsOrTheRawBytes) {
  // The unknown "zz" key is ignored, and args carries only the "config" object.
  auto json = parse_ipc_message(R"({"cmd":"save_config","args":{"config":{"mode":"Auto"}},"zz":1})");
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->name, "save_config");
  const auto args = std::get<Document>(json->payload).root();
  ASSERT_TRUE(args.is_object());
  EXPECT_EQ(args.size(), 1U);
  EXPECT_EQ(args.find("config")->find("mode")->string(), "Auto");

  // Without "args", the payload is an empty JSON object.
  auto none = parse_ipc_message(R"({"cmd":"pause_runtime"})");
  ASSERT_TRUE(none.has_value());
  const auto empty = std::get<Document>(none->payload).root();
  EXPECT_TRUE(empty.is_object());
  EXPECT_EQ(empty.size(), 0U);

  // A "bytes" array becomes RawBytes instead of a JSON document.
  auto bytes = parse_ipc_message(R"({"cmd":"x","bytes":[0,1,255]})");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::get<RawBytes>(bytes->payload), (RawBytes{0, 1, 255}));
}

TEST(IpcMessage, MalformedMessagesAreRefused) {
  // Refused inputs are non-objects, a missing or non-string "cmd", byte values outside 0..255 or
  // written as -0 or 1.0, bytes sent as a string, truncated JSON and trailing text.
  for (const char* text : {"", "[]", "{}", R"({"cmd":1})", R"({"cmd":"x","bytes":[256]})",
                           R"({"cmd":"x","bytes":[-1]})", R"({"cmd":"x","bytes":[-0]})", R"({"cmd":"x","bytes":[1.0]})",
                           R"({"cmd":"x","bytes":"AAE="})", "{\"cmd\":\"x\"", R"({"cmd":"x"} x)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_ipc_message(text).has_value());
  }
}

TEST(IpcMessage, UnknownCommandText) {
  EXPECT_EQ(tq::webview::command_not_found_text("nope"), "Command nope not found");
}

// The origin match is exact and case-sensitive. A query right after the host still counts, but a
// longer host, user info, a port, another scheme or an upper-case scheme does not.
TEST(AppOrigin, OnlyTheAppsOwnOriginCounts) {
  struct Case {
    const char* uri;
    bool app;
  } cases[] = {
      {"quorvel://app", true},           {"quorvel://app/", true},
      {"quorvel://app/index.html", true}, {"quorvel://app?x", true},
      {"quorvel://app.example/", false}, {"quorvel://apple/", false},
      {"quorvel://app@evil.example/", false}, {"quorvel://app:8080/", false},
      {"http://app/", false},            {"about:blank", false},
      {"data:text/html,x", false},       {"QUORVEL://app/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(tq::webview::is_app_origin(c.uri), c.app);
  }
}

}  // namespace
