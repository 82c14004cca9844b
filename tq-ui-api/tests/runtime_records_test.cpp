/*
 * Tests the text forms of the runtime records. RuntimeStatus is parsed from an object or a
 * six-item array, and each failure carries a message ending in its line and column. Status, info
 * and bootstrap replies are written as compact JSON, and commands as a four-line indented file.
 * Messages and replies are compared verbatim, so any change to wording, field order or position
 * counting breaks these tests.
 */
#include "tq/api/runtime_records.hpp"

#include <gtest/gtest.h>

#include "tq_test/test_support.hpp"

namespace tq::api {
namespace {

TEST(RuntimeStatusText, ObjectAndArrayFormsWithOptionalFields) {
  const struct {
    const char* text;
    // Initialised in the same order as the array form: is_running, is_paused, mode, backend,
    // process_id, updated_at_unix_ms.
    RuntimeStatus status;
  } cases[] = {
      {R"({"is_running":true,"is_paused":false,"backend":"onnx","updated_at_unix_ms":1700000000000})",
       {true, false, std::nullopt, "onnx", std::nullopt, 1700000000000}},
      {R"({"is_running":true,"is_paused":true,"mode":null,"backend":"","process_id":null,"updated_at_unix_ms":0})",
       {true, true, std::nullopt, "", std::nullopt, 0}},
      {R"({"updated_at_unix_ms":18446744073709551615,"process_id":4294967295,"mode":{"Manual":null},)"
       R"("backend":"b\u00e9","extra":[{"x":1}],"is_paused":false,"is_running":false})",
       {false, false, SwitchMode::Manual, "b\xC3\xA9", 4294967295U, 18446744073709551615ULL}},
      {R"([true,false,null,"cpu",null,42])", {true, false, std::nullopt, "cpu", std::nullopt, 42}},
      {R"([false,true,"Auto","cpu",7,42])", {false, true, SwitchMode::Auto, "cpu", 7U, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto status = parse_runtime_status_text(c.text);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(*status, c.status);
  }
}

TEST(RuntimeStatusText, MessagesWithTheirPositions) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"is_running":true,"is_paused":false})", "missing field `backend` at line 1 column 37"},
      {R"({"is_paused":false,"backend":"x","updated_at_unix_ms":1})", "missing field `is_running` at line 1 column 56"},
      {R"({"is_running":true,"is_running":true})", "duplicate field `is_running` at line 1 column 31"},
      {R"({"process_id":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 24"},
      {R"({"process_id":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 16"},
      {R"({"process_id":1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 17"},
      {R"({"updated_at_unix_ms":1e3})", "invalid type: floating point `1000.0`, expected u64 at line 1 column 25"},
      {R"({"updated_at_unix_ms":-5})", "invalid value: integer `-5`, expected u64 at line 1 column 24"},
      {R"({"mode":"Fast"})", "unknown variant `Fast`, expected one of `Auto`, `Manual`, `Both` at line 1 column 14"},
      {R"({"is_running":"yes"})", R"(invalid type: string "yes", expected a boolean at line 1 column 19)"},
      {R"({"is_running":nul})", "expected ident at line 1 column 18"},
      {R"([true,false,null,"cpu",null])", "invalid length 5, expected struct RuntimeStatus with 6 elements at line 1 column 28"},
      {R"([true,false,"cpu",1])", "unknown variant `cpu`, expected one of `Auto`, `Manual`, `Both` at line 1 column 17"},
      {R"([true,false,5,"cpu",1,2])", "expected value at line 1 column 13"},
      {R"([true,false,null,"cpu",null,1,2])", "trailing characters at line 1 column 31"},
      {R"([true,false])", "invalid length 2, expected struct RuntimeStatus with 6 elements at line 1 column 12"},
      {"true", "invalid type: boolean `true`, expected struct RuntimeStatus at line 1 column 4"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {R"({"is_running":true,"is_paused":false,"backend":"x","updated_at_unix_ms":1} {})",
       "trailing characters at line 1 column 76"},
      {"{\"is_running\":true,\n\"is_paused\":fal", "EOF while parsing a value at line 2 column 15"},
      {"{\"is_running\":true,\n\"is_paused\":false", "EOF while parsing an object at line 2 column 17"},
      // Keys that begin like the name expected next, or spell it with an escape.
      {R"({"is_running)", "EOF while parsing a string at line 1 column 12"},
      {R"({"is_runnin)", "EOF while parsing a string at line 1 column 11"},
      {R"({"is_running")", "EOF while parsing an object at line 1 column 13"},
      {R"({"is_runnin":true})", "missing field `is_running` at line 1 column 18"},
      {R"({"is_running_":true})", "missing field `is_running` at line 1 column 20"},
      {R"({"is_running\"":true})", "missing field `is_running` at line 1 column 21"},
      {R"({"is_running\u0022":true})", "missing field `is_running` at line 1 column 25"},
      {R"({"is_runn\u0069ng":true,"is_running":true})", "duplicate field `is_running` at line 1 column 36"},
      {R"({"is_running":true,"is_paused":false,"mode":null,"mode\t":null})", "missing field `backend` at line 1 column 63"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto status = parse_runtime_status_text(c.text);
    // The parse result converts to false on failure, and error() holds the message as a string.
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), c.message);
  }
}

// Writes all six fields in record order with null for absent values. Here mode is a bare string
// rather than the object form the reader takes, and the quote in the backend is escaped.
TEST(RuntimeStatus, ReplyWritesAbsentValuesAsNull) {
  EXPECT_EQ((RuntimeStatus{false, false, std::nullopt, "unknown", std::nullopt, 1700000000123}).to_json(),
            R"({"is_running":false,"is_paused":false,"mode":null,"backend":"unknown","process_id":null,)"
            R"("updated_at_unix_ms":1700000000123})");
  EXPECT_EQ((RuntimeStatus{true, true, SwitchMode::Both, "a\"b", 4294967295U, 0}).to_json(),
            R"({"is_running":true,"is_paused":true,"mode":"Both","backend":"a\"b","process_id":4294967295,)"
            R"("updated_at_unix_ms":0})");
}

// The command file has two-space indentation, one field per line and no trailing newline; a zero
// timestamp is written as 0.
TEST(RuntimeCommand, FourLineFileForEveryKind) {
  const struct {
    RuntimeCommandKind kind;
    const char* name;
  } cases[] = {{RuntimeCommandKind::Pause, "Pause"},
               {RuntimeCommandKind::Resume, "Resume"},
               {RuntimeCommandKind::TogglePause, "TogglePause"},
               {RuntimeCommandKind::ReloadConfig, "ReloadConfig"},
               {RuntimeCommandKind::Quit, "Quit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(variant_name(c.kind), c.name);
    EXPECT_EQ(runtime_command_to_pretty_json({c.kind, 1765800000000}),
              std::string("{\n  \"kind\": \"") + c.name + "\",\n  \"requested_at_unix_ms\": 1765800000000\n}");
  }
  EXPECT_EQ(runtime_command_to_pretty_json({RuntimeCommandKind::Quit, 0}),
            "{\n  \"kind\": \"Quit\",\n  \"requested_at_unix_ms\": 0\n}");
}

// Field order: current_os, executable_dir, config_path, user_dictionary_path, model_path,
// charmap_path, model_present, charmap_present, matching the key order of kInfoReply.
RuntimeInfo sample_info() {
  return RuntimeInfo{"linux",
                     "/opt/q",
                     "/home/u/.config/Quorvel/config.json",
                     "/home/u/.config/Quorvel/dictionary_custom.json",
                     "/opt/q/model.onnx",
                     "/opt/q/charmap.json",
                     true,
                     false};
}

constexpr std::string_view kInfoReply =
    R"({"current_os":"linux","executable_dir":"/opt/q","config_path":"/home/u/.config/Quorvel/config.json",)"
    R"("user_dictionary_path":"/home/u/.config/Quorvel/dictionary_custom.json","model_path":"/opt/q/model.onnx",)"
    R"("charmap_path":"/opt/q/charmap.json","model_present":true,"charmap_present":false})";

TEST(RuntimeInfo, ReplyWritesPathsAsText) {
  auto reply = sample_info().to_json();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, kInfoReply);
}

// The info reply can fail: a path that cannot be written as UTF-8 text fails the whole reply with
// a fixed message.
TEST(RuntimeInfo, PathThatIsNotUtf8FailsTheReply) {
  RuntimeInfo info = sample_info();
  info.executable_dir = std::filesystem::path("/opt") / tq_test::non_unicode_name();
  auto reply = info.to_json();
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "path contains invalid UTF-8 characters");

#if !defined(_WIN32)
  info = sample_info();
  // Built only off Windows, where the path keeps these raw bytes; a well-formed-looking sequence
  // like this must be rejected as well.
  info.charmap_path = "/opt/\xED\xA0\x80/charmap.json";  // an encoded lone surrogate
  EXPECT_EQ(info.to_json().error(), "path contains invalid UTF-8 characters");
#endif
}

TEST(BootstrapState, ReplyNestsTheThreeRecords) {
  // BootstrapState is built from the config, the user dictionary and the runtime info, in that
  // order.
  BootstrapState state{AppConfig::make_default(), UserDictFile{{{"a", "b"}}, {}}, sample_info()};
  auto reply = bootstrap_state_to_json(state);
  ASSERT_TRUE(reply) << reply.error();
  // Each record's own to_json text is nested verbatim under the keys config, user_dictionary and
  // runtime.
  EXPECT_EQ(*reply, R"({"config":)" + state.config.to_json() + R"(,"user_dictionary":)" +
                        state.user_dictionary.to_json() + R"(,"runtime":)" + std::string(kInfoReply) + "}");

  // A bad path in the nested runtime record fails the whole bootstrap reply with the same message.
  state.runtime.model_path = std::filesystem::path("/opt") / tq_test::non_unicode_name();
  auto failed = bootstrap_state_to_json(state);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "path contains invalid UTF-8 characters");
}

}  // namespace
}  // namespace tq::api
