/*
 * Runs the webview command dispatcher end to end, the way the bridge calls it, against a shared
 * folder inside a fresh temporary roaming directory. Each test builds a payload, passes it through
 * `invoke`, and compares the reply, flattened to "ok: " or "error: " plus its body, with exact
 * text. The same tests then check the files the command left in the shared folder, or that it left
 * none. Tests that expect defaults depend on the fixture's language setting. Tests that need
 * telemetry switched on clear the opt-out variable themselves.
 */
#include "commands/invoke_dispatch.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tq/platform/executable_path.hpp"
#include "tq/platform/path_text.hpp"
#include "tq_test/default_config.hpp"
#include "tq_test/test_support.hpp"

namespace tq::pro {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::path_to_utf8;
using tq_test::os_error;
namespace windows_error = tq_test::windows_error;

// The commands' defaults follow LC_ALL=C, set by the fixture: English.
const std::string default_config_json = tq_test::default_config_json("English");

// A request payload: an nlohmann value goes through its text, as the bridge sends it.
struct Payload {
  // Dumping and re-parsing makes the dispatcher see the request as text, the same way a real
  // request arrives. The parse result is dereferenced without a check because the dumped text of a
  // valid value always parses.
  Payload(const json& value) : payload(*tq::api::json::Document::parse(value.dump())) {}
  // Raw bytes stay as a bytes payload, so commands that read a key report that a bytes payload was
  // used instead.
  Payload(webview::RawBytes bytes) : payload(std::move(bytes)) {}
  webview::InvokePayload payload;
};

// The same text is expected from every command that needs the config directory when the roaming
// folder cannot be resolved.
constexpr const char* unresolved = "error: Config error: Unable to resolve a config directory";

// A missing or unreadable file reads as "", so a test that expected content fails on the
// comparison instead of throwing.
std::string read_file(const fs::path& path) { return tq_test::file_text(path).value_or(""); }

fs::path this_executable() { return platform::current_executable_path().value(); }

// Puts the shared folder in a fresh temporary directory and restores the environment after.
class InvokeDispatchTest : public ::testing::Test {
 protected:
  // The folder is created only lazily by commands that write, so several tests use its absence to
  // prove that nothing was written.
  fs::path shared() const { return root_ / "Quorvel"; }

  // "ok: " or "error: " and the body; "unhandled" when the dispatcher released the request.
  static std::string invoke(const std::string& name, Payload payload = json::object(),
                            const LaunchOptions& options = {}) {
    // The replies vector is shared because the responder keeps its own copy of the callback, which
    // may outlive this stack frame.
    auto replies = std::make_shared<std::vector<webview::InvokeReply>>();
    webview::InvokeResponder responder([replies](webview::InvokeReply reply) { replies->push_back(reply); });
    // `handled` reports whether the dispatcher took the request, independently of how many replies
    // it sent.
    const bool handled = invoke_dispatch({name, std::move(payload.payload), responder}, options);
    // The two strings keep apart a release with no reply, which is the expected result for unknown
    // names, and a release that still answered.
    if (!handled) return replies->empty() ? "unhandled" : "unhandled but answered";
    // Any reply count other than one becomes its own text, so a command that answers twice or
    // never fails visibly.
    if (replies->size() != 1) return "answered " + std::to_string(replies->size()) + " times";
    return (replies->front().ok ? "ok: " : "error: ") + replies->front().body;
  }

  // Member order matters: `root_` is read from `dir_` and `roaming_` from `root_`. Destruction
  // runs in reverse, so the environment is restored before the temporary directory goes away.
  const tq_test::TempDir dir_{"tq-invoke-dispatch"};
  const fs::path root_ = dir_.path();
  tq_test::ScopedRoamingFolder roaming_{root_, root_};
  tq_test::ScopedEnv lc_all_{"LC_ALL", "C"};  // English interface language in the defaults
  // Tests that need telemetry enabled call `set_env` with `std::nullopt` on this variable, and the
  // guard restores it afterwards.
  tq_test::ScopedEnv opt_out_{"STROVAN_DISABLE_TELEMETRY"};
};

TEST_F(InvokeDispatchTest, UnknownNamesAreReleasedUnanswered) {
  // A 23-character name is longer than any real command name, so it cannot match one.
  const std::string too_long(23, 'a');
  for (const std::string& name : std::vector<std::string>{"Load_config", "load_config ", "loadconfig", "", "x", "LOAD_CONFIG", "load_config\n",
        std::string("load_config\0", 12), too_long, "launch_option", "list_running_processes_"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(invoke(name), "unhandled");
  }
  // A released name must have no side effects on disk.
  EXPECT_FALSE(fs::exists(shared()));
}

// The list tq-invoke prints: every name is dispatched, and a command with a key asks for that key.
TEST_F(InvokeDispatchTest, SignaturesAreTheTablesCommandsAndKeys) {
  const std::vector<CommandSignature> signatures = command_signatures();
  // The exact count fails the test whenever a command is added to or removed from the table
  // without this test being updated.
  EXPECT_EQ(signatures.size(), 16u);
  for (const auto& signature : signatures) {
    const std::string name(signature.name);
    SCOPED_TRACE(name);
    // An empty object carries no keys, so every command that takes an argument must fail on the
    // missing key and not on something else.
    const std::string reply = invoke(name, json::object());
    EXPECT_NE(reply, "unhandled");
    if (!signature.argument_key.empty()) {
      EXPECT_TRUE(reply.ends_with(" missing required key " + std::string(signature.argument_key))) << reply;
    }
  }
}

TEST_F(InvokeDispatchTest, ReadingCommandsOnAnEmptyFolder) {
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"load_config", std::string("ok: ") + default_config_json},
      {"load_user_dictionary", R"(ok: {"entries":[],"excluded":[]})"},
      {"launch_options", R"(ok: {"initial_tab":null,"initial_focus":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case runs in the same fixture, so together they also show that reading one file does
    // not create another.
    EXPECT_EQ(invoke(c.name), c.expected);
  }
  // Absent files read as their defaults and are not written back.
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(InvokeDispatchTest, BootstrapStateOnAnEmptyFolder) {
  const std::string answer = invoke("bootstrap_state");
  ASSERT_TRUE(answer.starts_with("ok: ")) << answer;
  const std::string body = answer.substr(4);
  // The prefix is compared as text so that the order of keys and the embedded default config are
  // checked byte for byte. The remainder holds paths that differ from machine to machine.
  const std::string head = std::string(R"({"config":)") + default_config_json +
                           R"(,"user_dictionary":{"entries":[],"excluded":[]},"runtime":{"current_os":")" + tq_test::this_os + "\",";
  EXPECT_EQ(body.substr(0, head.size()), head);
  const json reply = json::parse(body);
  // The config path must point inside the fixture's shared folder, which shows the roaming
  // redirection reaches `bootstrap_state` as well.
  EXPECT_EQ(reply["runtime"]["config_path"], path_to_utf8(shared() / "config.json"));
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(InvokeDispatchTest, RuntimeInfo) {
  const std::string answer = invoke("runtime_info");
  ASSERT_TRUE(answer.starts_with("ok: ")) << answer;
  const fs::path exe_dir = this_executable().parent_path();
  const json expected = {
      {"current_os", tq_test::this_os},
      {"executable_dir", path_to_utf8(exe_dir)},
      {"config_path", path_to_utf8(shared() / "config.json")},
      {"user_dictionary_path", path_to_utf8(shared() / "dictionary_custom.json")},
      {"model_path", path_to_utf8(exe_dir / "model.onnx")},
      {"charmap_path", path_to_utf8(exe_dir / "charmap.json")},
      {"model_present", false},
      {"charmap_present", false},
  };
  // Comparing the parsed JSON checks the values. The prefix check that follows also pins the order
  // of the first two keys.
  EXPECT_EQ(json::parse(answer.substr(4)), expected);
  EXPECT_TRUE(answer.starts_with(std::string(R"(ok: {"current_os":")") + tq_test::this_os + R"(","executable_dir":)"))
      << answer;
}

// A roaming folder with a non-ASCII name: paths reach the reply as UTF-8 and the files land in it.
TEST_F(InvokeDispatchTest, NonAsciiFolderNamesSurviveTheWholeWay) {
  const fs::path roaming = root_ / platform::path_from_utf8("Grüße мир");
  roaming_.point_at(roaming);
  const std::string answer = invoke("runtime_info");
  ASSERT_TRUE(answer.starts_with("ok: ")) << answer;
  // The expected path is assembled by hand, one segment at a time, so that the non-ASCII segment
  // is checked as literal UTF-8 text and not by converting the whole path.
  const std::string sep = fs::path::preferred_separator == '/' ? "/" : "\\";
  EXPECT_EQ(json::parse(answer.substr(4))["config_path"],
            path_to_utf8(root_) + sep + "Grüße мир" + sep + "Quorvel" + sep + "config.json");
  // Saving here creates the shared folder under the non-ASCII directory, and the next two checks
  // read it back from there.
  EXPECT_EQ(invoke("save_config", json{{"config", json::parse(default_config_json)}}), "ok: null");
  EXPECT_TRUE(fs::is_regular_file(roaming / "Quorvel" / "config.json"));
  EXPECT_EQ(invoke("load_config"), std::string("ok: ") + default_config_json);
}

TEST_F(InvokeDispatchTest, SavedConfigIsLoadedBack) {
  json config = json::parse(default_config_json);
  config["hotkey"] = "F9";
  config["exclusion_list"] = {"game.exe"};
  // Extra keys next to `config` are ignored.
  EXPECT_EQ(invoke("save_config", json{{"config", config}, {"extra", {1, 2}}}), "ok: null");
  std::string expected = default_config_json;
  // The replace length is 16, the length of "hotkey":"Pause" including its quotes. Below, 19 is
  // the length of "exclusion_list":[].
  expected.replace(expected.find(R"("hotkey":"Pause")"), 16, R"("hotkey":"F9")");
  expected.replace(expected.find(R"("exclusion_list":[])"), 19, R"("exclusion_list":["game.exe"])");
  EXPECT_EQ(invoke("load_config"), "ok: " + expected);
  // The file on disk is pretty-printed with two-space indentation and keeps the field order, with
  // `mode` first.
  EXPECT_TRUE(read_file(shared() / "config.json").starts_with("{\n  \"mode\": \"Both\",\n  \"hotkey\": \"F9\","));
}

TEST_F(InvokeDispatchTest, SavedDictionaryIsLoadedBack) {
  // The second entry is written as a two-element array, not as an object, and the expected reply
  // shows it loads back as a from/to object.
  const json dict = {{"entries", {{{"from", "privet"}, {"to", "привет"}}, {"a", "b"}}}, {"excluded", {"x"}}};
  EXPECT_EQ(invoke("save_user_dictionary", json{{"dict", dict}}), "ok: null");
  EXPECT_EQ(invoke("load_user_dictionary"),
            R"(ok: {"entries":[{"from":"privet","to":"привет"},{"from":"a","to":"b"}],"excluded":["x"]})");
}

TEST_F(InvokeDispatchTest, RuntimeStatus) {
  const std::string absent = invoke("load_runtime_status");
  // The timestamp of the default status is not fixed, so only the part before it is compared.
  EXPECT_TRUE(absent.starts_with(
      R"(ok: {"is_running":false,"is_paused":false,"mode":null,"backend":"unknown","process_id":null,"updated_at_unix_ms":)"))
      << absent;
  // Reading an absent status file does not create the shared folder.
  EXPECT_FALSE(fs::exists(shared()));

  tq_test::put_file(shared() / "runtime_status.json",
             R"({"is_running":true,"is_paused":false,"mode":"Auto","backend":"hook","process_id":42,)"
             R"("updated_at_unix_ms":1700000000000,"extra":[1]})");
  // The unknown `extra` key in the file is dropped from the reply.
  EXPECT_EQ(invoke("load_runtime_status"),
            R"(ok: {"is_running":true,"is_paused":false,"mode":"Auto","backend":"hook","process_id":42,)"
            R"("updated_at_unix_ms":1700000000000})");
}

TEST_F(InvokeDispatchTest, RuntimeCommandsWriteTheirKind) {
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {
      {"pause_runtime", "Pause"},          {"resume_runtime", "Resume"},
      {"toggle_runtime_pause", "TogglePause"}, {"reload_runtime_config", "ReloadConfig"},
      {"quit_runtime", "Quit"},
  };
  // Every command overwrites the same command file, so each iteration checks only the kind that
  // the latest command wrote.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(invoke(c.name), "ok: null");
    const std::string text = read_file(shared() / "runtime_command.json");
    EXPECT_TRUE(text.starts_with(std::string("{\n  \"kind\": \"") + c.kind + "\",\n  \"requested_at_unix_ms\": "))
        << text;
  }
}

TEST_F(InvokeDispatchTest, ArgumentlessCommandsIgnoreTheirArguments) {
  // The `kind` argument is ignored: the command name alone decides what is written.
  EXPECT_EQ(invoke("pause_runtime", json{{"kind", "Quit"}, {"x", 1}}), "ok: null");
  EXPECT_TRUE(read_file(shared() / "runtime_command.json").starts_with("{\n  \"kind\": \"Pause\","));
  // A bytes payload is accepted by a command that reads no key.
  EXPECT_EQ(invoke("resume_runtime", webview::RawBytes{1, 2, 3}), "ok: null");
  EXPECT_TRUE(read_file(shared() / "runtime_command.json").starts_with("{\n  \"kind\": \"Resume\","));
  EXPECT_EQ(invoke("launch_options", json::array({1})), R"(ok: {"initial_tab":null,"initial_focus":null})");
}

TEST_F(InvokeDispatchTest, ArgumentFailuresWriteNothing) {
  json no_mode = json::parse(default_config_json);
  no_mode.erase("mode");
  const struct {
    const char* name;
    // `Payload` converts both JSON values and raw bytes, so one table can mix both kinds of
    // request.
    Payload payload;
    const char* expected;
  } cases[] = {
      {"save_config", json::object(),
       "error: invalid args `config` for command `save_config`: command save_config missing required key config"},
      {"save_config", json(nullptr),
       "error: invalid args `config` for command `save_config`: command save_config missing required key config"},
      {"save_config", json{{"Config", json::parse(default_config_json)}},
       "error: invalid args `config` for command `save_config`: command save_config missing required key config"},
      {"save_config", json{{"config", "x"}},
       "error: invalid args `config` for command `save_config`: invalid type: string \"x\", expected struct AppConfig"},
      {"save_config", json{{"config", nullptr}},
       "error: invalid args `config` for command `save_config`: invalid type: null, expected struct AppConfig"},
      {"save_config", json{{"config", no_mode}},
       "error: invalid args `config` for command `save_config`: missing field `mode`"},
      {"save_config", webview::RawBytes{'{', '}'},
       "error: invalid args `config` for command `save_config`: command save_config expected a value for key "
       "config but the IPC call used a bytes payload"},
      {"save_user_dictionary", json::object(),
       "error: invalid args `dict` for command `save_user_dictionary`: command save_user_dictionary missing "
       "required key dict"},
      {"save_user_dictionary", json{{"dict", {{"entries", json::array()}}}},
       "error: invalid args `dict` for command `save_user_dictionary`: missing field `excluded`"},
      {"save_user_dictionary", webview::RawBytes{},
       "error: invalid args `dict` for command `save_user_dictionary`: command save_user_dictionary expected a "
       "value for key dict but the IPC call used a bytes payload"},
      {"telemetry_set_enabled", json{{"enabled", "false"}},
       "error: invalid args `enabled` for command `telemetry_set_enabled`: invalid type: string \"false\", "
       "expected a boolean"},
      {"telemetry_set_enabled", json{{"enabled", 0}},
       "error: invalid args `enabled` for command `telemetry_set_enabled`: invalid type: integer `0`, expected a "
       "boolean"},
      {"telemetry_set_enabled", json{{"enabled", nullptr}},
       "error: invalid args `enabled` for command `telemetry_set_enabled`: invalid type: null, expected a boolean"},
      {"telemetry_set_enabled", json::object(),
       "error: invalid args `enabled` for command `telemetry_set_enabled`: command telemetry_set_enabled missing "
       "required key enabled"},
      {"telemetry_set_enabled", webview::RawBytes{0},
       "error: invalid args `enabled` for command `telemetry_set_enabled`: command telemetry_set_enabled expected "
       "a value for key enabled but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(invoke(c.name, c.payload), c.expected);
  }
  // No failing case creates the shared folder, so argument errors are caught before any write.
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(InvokeDispatchTest, CoreFailuresGiveTheirDisplayText) {
  // Each file is valid JSON with a required field left out. The reported column is the position of
  // the closing brace: 15 here, 14 for the dictionary and 37 for the status file, which are the
  // lengths of the texts.
  tq_test::put_file(shared() / "config.json", R"({"mode":"Auto"})");
  tq_test::put_file(shared() / "dictionary_custom.json", R"({"entries":[]})");
  tq_test::put_file(shared() / "runtime_status.json", R"({"is_running":true,"is_paused":false})");
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"load_config", "error: Config error: missing field `hotkey` at line 1 column 15"},
      {"bootstrap_state", "error: Config error: missing field `hotkey` at line 1 column 15"},
      {"load_user_dictionary",
       "error: Config error: Failed to parse user dictionary: missing field `excluded` at line 1 column 14"},
      {"load_runtime_status", "error: Config error: missing field `backend` at line 1 column 37"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(invoke(c.name), c.expected);
  }
}

TEST_F(InvokeDispatchTest, FoldersInPlaceOfFiles) {
  // `os_error` picks the expected text for the current platform, because the two systems report a
  // directory opened as a file differently.
  const std::string is_a_folder = os_error("Is a directory (os error 21)", windows_error::access_denied);
  for (const char* name : {"config.json", "dictionary_custom.json", "runtime_status.json", "runtime_command.json"}) {
    // A directory in place of each file makes both reads and writes fail with an IO error.
    fs::create_directories(shared() / name);
  }
  const struct {
    const char* name;
    Payload payload;
    std::string expected;
  } cases[] = {
      {"load_config", json::object(), "error: IO error: " + is_a_folder},
      {"save_config", json{{"config", json::parse(default_config_json)}}, "error: IO error: " + is_a_folder},
      {"load_user_dictionary", json::object(),
       "error: Config error: Failed to read user dictionary: " + is_a_folder},
      {"save_user_dictionary", json{{"dict", {{"entries", json::array()}, {"excluded", json::array()}}}},
       "error: Config error: Failed to write user dictionary: " + is_a_folder},
      {"load_runtime_status", json::object(), "error: IO error: " + is_a_folder},
      {"quit_runtime", json::object(), "error: IO error: " + is_a_folder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(invoke(c.name, c.payload), c.expected);
  }
}

TEST_F(InvokeDispatchTest, UnresolvableFolder) {
  // The telemetry variable is cleared so that `telemetry_is_enabled` reports the state of the
  // marker file and not the variable.
  roaming_.make_unresolvable();
  tq_test::set_env("STROVAN_DISABLE_TELEMETRY", std::nullopt);
  const struct {
    const char* name;
    Payload payload;
    std::string expected;
  } cases[] = {
      {"load_config", json::object(), unresolved},
      {"save_config", json{{"config", json::parse(default_config_json)}}, unresolved},
      {"bootstrap_state", json::object(), unresolved},
      {"runtime_info", json::object(), unresolved},
      {"load_runtime_status", json::object(), unresolved},
      {"pause_runtime", json::object(), unresolved},
      {"resume_runtime", json::object(), unresolved},
      {"toggle_runtime_pause", json::object(), unresolved},
      {"reload_runtime_config", json::object(), unresolved},
      {"quit_runtime", json::object(), unresolved},
      {"load_user_dictionary", json::object(),
       "error: Config error: Config error: Unable to resolve a config directory"},
      {"save_user_dictionary", json{{"dict", {{"entries", json::array()}, {"excluded", json::array()}}}},
       "error: Config error: Config error: Unable to resolve a config directory"},
      {"telemetry_set_enabled", json{{"enabled", false}}, "error: no app data dir"},
      {"telemetry_is_enabled", json::object(), "ok: true"},
      {"launch_options", json::object(), R"(ok: {"initial_tab":null,"initial_focus":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(invoke(c.name, c.payload), c.expected);
  }
}

TEST_F(InvokeDispatchTest, TelemetrySwitch) {
  tq_test::set_env("STROVAN_DISABLE_TELEMETRY", std::nullopt);
  EXPECT_EQ(invoke("telemetry_is_enabled"), "ok: true");
  EXPECT_EQ(invoke("telemetry_set_enabled", json{{"enabled", false}}), "ok: null");
  // Disabling writes a marker file that contains "1".
  EXPECT_EQ(read_file(shared() / "telemetry_disabled"), "1");
  EXPECT_EQ(invoke("telemetry_is_enabled"), "ok: false");
  EXPECT_EQ(invoke("telemetry_set_enabled", json{{"enabled", true}}), "ok: null");
  // Enabling again removes the marker instead of rewriting it.
  EXPECT_FALSE(fs::exists(shared() / "telemetry_disabled"));
  EXPECT_EQ(invoke("telemetry_is_enabled"), "ok: true");
  // The variable wins over the marker.
  tq_test::set_env("STROVAN_DISABLE_TELEMETRY", "");
  // Even an empty value disables telemetry, so the variable counts as set whatever its value.
  EXPECT_EQ(invoke("telemetry_is_enabled"), "ok: false");
}

TEST_F(InvokeDispatchTest, TelemetryFolderCannotBeCreated) {
  tq_test::set_env("STROVAN_DISABLE_TELEMETRY", std::nullopt);
  tq_test::put_file(root_ / "plain-file", "x");
  // With the roaming folder pointing at a regular file, the shared folder cannot be created under
  // it.
  roaming_.point_at(root_ / "plain-file");
  EXPECT_EQ(invoke("telemetry_set_enabled", json{{"enabled", false}}),
            "error: " + os_error("Not a directory (os error 20)", windows_error::already_exists));
  // Because the marker was never written, telemetry still reads as enabled.
  EXPECT_EQ(invoke("telemetry_is_enabled"), "ok: true");
}

TEST_F(InvokeDispatchTest, LaunchOptionsAreTheManagedCopy) {
  const LaunchOptions options{"settings", "dictionary"};
  const std::string expected = R"(ok: {"initial_tab":"settings","initial_focus":"dictionary"})";
  // The options are passed in with each request, and the reply echoes them unchanged.
  EXPECT_EQ(invoke("launch_options", json::object(), options), expected);
  EXPECT_EQ(invoke("pause_runtime", json::object(), options), "ok: null");
  // Running another command between the two reads does not change the options.
  EXPECT_EQ(invoke("launch_options", json::object(), options), expected);
}

TEST_F(InvokeDispatchTest, FailureDoesNotDisturbTheNextCommand) {
  EXPECT_EQ(invoke("save_config", json{{"config", "x"}}),
            "error: invalid args `config` for command `save_config`: invalid type: string \"x\", expected struct "
            "AppConfig");
  // A failed argument parse leaves nothing behind that would affect the commands that follow.
  EXPECT_TRUE(invoke("load_runtime_status").starts_with(R"(ok: {"is_running":false,)"));
  EXPECT_EQ(invoke("load_config"), std::string("ok: ") + default_config_json);
}

TEST_F(InvokeDispatchTest, RunningProcessesIncludeThisOne) {
  const std::string answer = invoke("list_running_processes");
  ASSERT_TRUE(answer.starts_with("ok: [")) << answer;
  const fs::path self = this_executable();
  const json list = json::parse(answer.substr(4));
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const json& entry) { return entry["name"] == path_to_utf8(self.filename()); });
  ASSERT_NE(it, list.end());
  // Of several processes of one name (another build of this test) the smaller path is kept.
  EXPECT_LE((*it)["path"].get<std::string>(), path_to_utf8(self));
}

}  // namespace
}  // namespace tq::pro
