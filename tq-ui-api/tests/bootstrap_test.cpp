/*
 * Tests build_bootstrap_state, which gathers the config, the user dictionary and the runtime info
 * into one state. It runs first against files in the shared folder fixture, then with injected
 * BootstrapSteps that count their calls. The steps run in that order and the first failure becomes
 * the whole result, so later files are not read. A dictionary failure, returned by its step as a
 * plain string, comes out with the prefix "Config error: ".
 */
#include "tq/api/bootstrap.hpp"

#include <gtest/gtest.h>

#include "shared_folder_fixture.hpp"
#include "tq/api/config_store.hpp"
#include "tq/api/user_dictionary.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using BootstrapTest = testing::SharedFolderTest;

// Absent files read as the default config and an empty dictionary. The runtime paths still name
// config.json and dictionary_custom.json under the shared folder, and reading must not create that
// folder.
TEST_F(BootstrapTest, NoSharedFilesGivesDefaultsAndCreatesNothing) {
  auto state = build_bootstrap_state();
  ASSERT_TRUE(state.has_value()) << state.error().to_string();
  EXPECT_EQ(state->config, AppConfig::make_default());
  EXPECT_TRUE(state->user_dictionary.entries.empty());
  EXPECT_TRUE(state->user_dictionary.excluded.empty());
  EXPECT_EQ(state->runtime.config_path, shared() / "config.json");
  EXPECT_EQ(state->runtime.user_dictionary_path, shared() / "dictionary_custom.json");
  EXPECT_FALSE(fs::exists(shared()));
}

// What save_config and save_user_dictionary write is what the bootstrap state carries.
TEST_F(BootstrapTest, CarriesWhatTheFilesHold) {
  AppConfig config = AppConfig::make_default();
  config.hotkey = "F8";
  ASSERT_TRUE(save_config(config).has_value());
  UserDictFile dict;
  dict.excluded = {"privet"};
  ASSERT_TRUE(save_user_dictionary(dict).has_value());
  auto state = build_bootstrap_state();
  ASSERT_TRUE(state.has_value()) << state.error().to_string();
  EXPECT_EQ(state->config, config);
  EXPECT_EQ(state->user_dictionary.excluded, dict.excluded);
}

// A config that is not UTF-8 ends as an IO error, not a config error. A "/" dictionary puts a
// folder where the file belongs, so the read itself fails. tq_test::os_error gives that error's
// text for the platform.
TEST_F(BootstrapTest, SharedFilesThatFailEndTheBootstrapWithTheFirstError) {
  struct Case {
    const char* name;
    const char* config;      // nullptr: absent
    const char* dictionary;  // nullptr: absent, "/": a folder of that name
    std::string error;
  } cases[] = {
      // The dictionary is broken too, but it is never reached.
      {"config unparsable", "{}", "/", "Config error: missing field `mode` at line 1 column 2"},
      {"config not UTF-8", "\xFF", "{", "IO error: stream did not contain valid UTF-8"},
      {"dictionary unparsable", nullptr, "{\"entries\": []}",
       "Config error: Failed to parse user dictionary: missing field `excluded` at line 1 column 15"},
      {"dictionary unreadable", nullptr, "/",
       std::string("Config error: Failed to read user dictionary: ") + tq_test::os_error("Is a directory (os error 21)", tq_test::windows_error::access_denied)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty shared folder, so files left by the previous case cannot
    // change the result.
    fs::remove_all(shared());
    fs::create_directories(shared());
    if (c.config) put_file("config.json", c.config);
    if (c.dictionary && std::string_view(c.dictionary) == "/") {
      put_folder("dictionary_custom.json");
    } else if (c.dictionary) {
      put_file("dictionary_custom.json", c.dictionary);
    }
    auto state = build_bootstrap_state();
    ASSERT_FALSE(state.has_value());
    EXPECT_EQ(state.error().to_string(), c.error);
  }
}

// When no folder can be resolved, the first step fails with that config error.
TEST_F(BootstrapTest, UnresolvableFolderFailsAtTheFirstStep) {
  make_unresolvable();
  EXPECT_EQ(build_bootstrap_state().error().to_string(),
            "Config error: Unable to resolve a config directory");
}

// Each fake step counts its call, so steps_run shows that a failure at step N leaves the later
// steps unrun. It also shows that all three run when failing_step is 0.
TEST(BootstrapSteps, StopAtTheFirstFailingStep) {
  struct Case {
    int failing_step;  // 0: none
    int steps_run;
    std::optional<std::string> error;
  } cases[] = {
      {1, 1, std::string("IO error: ") + tq_test::os_error("Permission denied (os error 13)", 13)},
      {2, 2, "Config error: Failed to parse user dictionary: trailing characters at line 1 column 3"},
      {3, 3, "Config error: Executable has no parent directory"},
      {0, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing_step);
    int steps_run = 0;
    BootstrapSteps steps{
        [&]() -> CoreResult<AppConfig> {
          ++steps_run;
          if (c.failing_step == 1) return std::unexpected(CoreError::io(platform::IoError::from_code(13)));
          return AppConfig::make_default();
        },
        [&]() -> std::expected<UserDictFile, std::string> {
          ++steps_run;
          if (c.failing_step == 2) {
            return std::unexpected("Failed to parse user dictionary: trailing characters at line 1 column 3");
          }
          return UserDictFile{{{"a", "b"}}, {"c"}};
        },
        [&]() -> CoreResult<RuntimeInfo> {
          ++steps_run;
          if (c.failing_step == 3) {
            return std::unexpected(CoreError::config("Executable has no parent directory"));
          }
          RuntimeInfo info;
          info.current_os = "linux";
          return info;
        },
    };
    auto state = build_bootstrap_state(steps);
    EXPECT_EQ(steps_run, c.steps_run);
    if (c.error) {
      ASSERT_FALSE(state.has_value());
      EXPECT_EQ(state.error().to_string(), *c.error);
    } else {
      ASSERT_TRUE(state.has_value()) << state.error().to_string();
      EXPECT_EQ(state->user_dictionary.excluded, std::vector<std::string>{"c"});
      EXPECT_EQ(state->runtime.current_os, "linux");
    }
  }
}

}  // namespace
}  // namespace tq::api
