// End-to-end runs of the tq-invoke executable.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tq/platform/path_text.hpp"
#include "tq_test/test_support.hpp"

namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
const fs::path program_name = "tq-invoke.exe";
#else
const fs::path program_name = "tq-invoke";
#endif
const fs::path built_binary = fs::path(TQ_BINARY_DIR) / "tq-pro-ui" / program_name;

using Outcome = tq_test::ProgramOutcome;

constexpr const char* usage =
    "usage: tq-invoke NAME [ARGS_JSON]\n"
    "NAME is one of these commands; one that takes an argument reads it from ARGS_JSON\n"
    "under the key shown (ARGS_JSON is {} when left out):\n"
    "  bootstrap_state\n"
    "  load_config\n"
    "  save_config '{\"config\":...}'\n"
    "  load_user_dictionary\n"
    "  save_user_dictionary '{\"dict\":...}'\n"
    "  runtime_info\n"
    "  load_runtime_status\n"
    "  pause_runtime\n"
    "  resume_runtime\n"
    "  toggle_runtime_pause\n"
    "  reload_runtime_config\n"
    "  quit_runtime\n"
    "  launch_options\n"
    "  list_running_processes\n"
    "  telemetry_is_enabled\n"
    "  telemetry_set_enabled '{\"enabled\":...}'\n";

std::string read_file(const fs::path& path) { return tq_test::file_text(path).value_or(""); }

class TqInvokeTest : public ::testing::Test {
 protected:
  // Runs the program with its own small environment; the shared folder lies under root_ (on
  // Windows through the roaming folder the child reads from the registry).
  Outcome run(const fs::path& program, std::vector<std::string> args) const {
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + root_.string(), "HOME=" + root_.string(),
                                          "LC_ALL=C", "STROVAN_DISABLE_TELEMETRY=1"};
    return tq_test::run_program(program, args, env, root_);
  }
  Outcome run(std::vector<std::string> args) const { return run(built_binary, std::move(args)); }

  const tq_test::TempDir dir_{"tq-invoke-e2e"};
  const fs::path root_ = dir_.path();
  tq_test::ScopedRoamingFolder roaming_{root_, root_};
};

TEST_F(TqInvokeTest, RepliesAndFailures) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
    const char* out;
    const char* err;
  } cases[] = {
      {{"launch_options"}, 0, "{\"initial_tab\":null,\"initial_focus\":null}\n", ""},
      {{"load_user_dictionary", "{}"}, 0, "{\"entries\":[],\"excluded\":[]}\n", ""},
      {{"telemetry_is_enabled"}, 0, "false\n", ""},
      {{"Load_config"}, 1, "", "Command Load_config not found\ntq-invoke: tq-invoke --help lists the commands\n"},
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"-h", "not read"}, 0, usage, ""},
      {{"save_config"}, 1, "",
       "invalid args `config` for command `save_config`: command save_config missing required key config\n"},
      {{"telemetry_set_enabled", R"({"enabled":"false"})"}, 1, "",
       "invalid args `enabled` for command `telemetry_set_enabled`: invalid type: string \"false\", expected a "
       "boolean\n"},
      {{"save_config", "{"}, 2, "",
       "tq-invoke: ARGS_JSON is not valid JSON: parse error at line 1, column 2: syntax error while parsing object "
       "key - unexpected end of input; expected string literal\n"},
      {{"save_config", "{\n \"config\" 1}"}, 2, "",
       "tq-invoke: ARGS_JSON is not valid JSON: parse error at line 2, column 11: syntax error while parsing object "
       "separator - unexpected number literal; expected ':'\n"},
      {{}, 2, "", usage},
      {{"launch_options", "{}", "extra"}, 2, "", usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    const Outcome r = run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// nlohmann refuses a number beyond the double range with an error of another kind than a syntax
// error; it is a refused text all the same, wherever the number stands.
TEST_F(TqInvokeTest, NumberBeyondTheDoubleRangeIsARefusedText) {
  const std::string digits(400, '9');
  const struct {
    std::string args;
    std::string number;
  } cases[] = {
      {R"({"x":1e309})", "1e309"},
      {R"({"enabled":-1e400})", "-1e400"},
      {R"({"x":)" + digits + "}", digits},
      {R"({"enabled":true,"a":[{"b":2.5E+999}]})", "2.5E+999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.substr(0, 40));
    const Outcome r = run({"telemetry_set_enabled", c.args});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tq-invoke: ARGS_JSON is not valid JSON: number overflow parsing '" + c.number + "'\n");
  }
}

TEST_F(TqInvokeTest, WritesTheSharedFolderItResolves) {
  const Outcome r = run({"toggle_runtime_pause", R"({"ignored":true})"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "null\n");
  EXPECT_TRUE(read_file(root_ / "Quorvel" / "runtime_command.json").starts_with("{\n  \"kind\": \"TogglePause\",\n"));
}

// Arguments reach the command as UTF-8 text (on Windows from the UTF-16 command line), and the
// reply comes back as UTF-8.
TEST_F(TqInvokeTest, NonAsciiArgumentsAndRepliesAreUtf8) {
  const std::string settings =
      R"({"config":{"mode":"Both","hotkey":"Strg+Ä","confidence_threshold":0.1,"exclusion_list":["игра \"x\".exe"],)"
      R"("hebrew_layout":"Si1452Classic","buffer_size":64}})";
  const Outcome saved = run({"save_config", settings});
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  const Outcome loaded = run({"load_config"});
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  EXPECT_NE(loaded.out.find(R"("hotkey":"Strg+Ä")"), std::string::npos) << loaded.out;
  EXPECT_NE(loaded.out.find(R"("exclusion_list":["игра \"x\".exe"])"), std::string::npos) << loaded.out;
  EXPECT_TRUE(loaded.out.ends_with("}\n") && !loaded.out.ends_with("\r\n")) << loaded.out;
}

// The list holds one entry per name, so the program runs under a name of its own: another
// tq-invoke running at the same time (a parallel test) must not stand in for it.
TEST_F(TqInvokeTest, ProcessListFindsItselfWithItsFullPath) {
  std::string name = "tq-invoke-self-" + std::to_string(tq_test::current_process_id());
  if (program_name.extension() == ".exe") name += ".exe";
  const fs::path program = root_ / "bin" / name;
  fs::create_directories(program.parent_path());
  fs::copy_file(built_binary, program);
  const Outcome r = run(program, {"list_running_processes"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto list = nlohmann::json::parse(r.out);
  const auto it = std::find_if(list.begin(), list.end(), [&](const nlohmann::json& e) { return e["name"] == name; });
  ASSERT_NE(it, list.end()) << r.out;
  EXPECT_EQ((*it)["path"], tq::platform::path_to_utf8(fs::canonical(program))) << r.out;
}

#if !defined(_WIN32)
// A file-size limit (ulimit -f) makes a save fail with the system's error instead of ending the
// process, and leaves the previous file as it was.
TEST_F(TqInvokeTest, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  const fs::path config = root_ / "Quorvel" / "config.json";
  ASSERT_TRUE(tq_test::put_file(config, "previous"));
  const std::string settings =
      R"({"config":{"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
      R"("hebrew_layout":"Si1452Classic","buffer_size":64}})";
  const Outcome r = run("/usr/bin/prlimit", {"--fsize=400", built_binary.string(), "save_config", settings});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "IO error: File too large (os error 27)\n");
  EXPECT_EQ(read_file(config), "previous");
  EXPECT_EQ(tq_test::folder_names(config.parent_path()), std::vector<std::string>{"config.json"});
}

// Copies of the console in other PID namespaces (sandboxes, containers) share the folder but not
// the process table.
class TqInvokeNamespaceTest : public TqInvokeTest {
 protected:
  void SetUp() override {
    if (run("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", "/bin/true"}).exit_code != 0) {
      GTEST_SKIP() << "this machine refuses a new PID namespace (unshare --pid --fork --mount-proc)";
    }
  }
};

TEST_F(TqInvokeNamespaceTest, SavesInTwoNamespacesAtOnceAllSucceed) {
  std::string dict = R"({"dict":{"entries":[)";
  for (int i = 0; i < 2000; ++i) dict += std::string(i ? "," : "") + R"({"from":"word)" + std::to_string(i) + R"(","to":"x"})";
  dict += R"(],"excluded":[]}})";
  // The same loop of saves here and, at the same time, in a namespace of its own.
  const std::string loop =
      R"(i=0; while [ $i -lt 100 ]; do "$0" save_user_dictionary "$1" >/dev/null || echo "save $i failed"; i=$((i+1)); done)";
  const std::string script = "/usr/bin/unshare --pid --fork --mount-proc /bin/sh -c '" + loop + "' \"$0\" \"$1\" & " +
                             loop + "; wait";
  const Outcome r = run("/bin/sh", {"-c", script, built_binary.string(), dict});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(tq_test::folder_names(root_ / "Quorvel"), std::vector<std::string>{"dictionary_custom.json"});
}

// The first process of a namespace has the id 1 in every one of them; what such writers leave,
// under any name, must not stand in the way of the next one.
TEST_F(TqInvokeNamespaceTest, LeftoversNeverStopASaveFromTheFirstProcessOfANamespace) {
  const fs::path folder = root_ / "Quorvel";
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(tq_test::put_file(folder / (".config.json.1." + std::to_string(n) + ".tmp"), "x"));
  const std::string settings =
      R"({"config":{"mode":"Both","hotkey":"Pause","confidence_threshold":0.1,"exclusion_list":[],)"
      R"("hebrew_layout":"Si1452Classic","buffer_size":64}})";
  for (int run_number = 0; run_number < 2; ++run_number) {
    const Outcome r = run("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", built_binary.string(), "save_config", settings});
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
  EXPECT_TRUE(read_file(folder / "config.json").starts_with("{\n")) << read_file(folder / "config.json");
}
#endif

TEST_F(TqInvokeTest, PathThatIsNotUnicodeFailsTheEncoding) {
  const fs::path dir = root_ / tq_test::non_unicode_name();
  const fs::path program = dir / program_name;
  std::error_code ec;
  if (!fs::create_directory(dir, ec)) {
    // Wine keeps names as UTF-8 on the Linux side and refuses one with an unpaired surrogate.
    GTEST_SKIP() << "this file system takes no name that is not Unicode";
  }
  fs::copy_file(built_binary, program);
  for (const char* name : {"runtime_info", "bootstrap_state"}) {
    SCOPED_TRACE(name);
    const Outcome r = run(program, {name});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "JSON error: path contains invalid UTF-8 characters\n");
  }
  // Replies that hold no path are unaffected.
  EXPECT_EQ(run(program, {"load_user_dictionary"}).out, "{\"entries\":[],\"excluded\":[]}\n");
}

}  // namespace
