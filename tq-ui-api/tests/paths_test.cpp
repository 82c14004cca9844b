/*
 * Checks the four path operations against the SharedFolderTest fixture. Each one resolves to its
 * own file name inside the shared folder, follows a change of the roaming folder, and fails with
 * one config error when no folder can be resolved. The kPaths table drives the first and last
 * tests, so every operation is checked in the same way.
 */
#include "tq/api/paths.hpp"

#include <gtest/gtest.h>

#include "shared_folder_fixture.hpp"

namespace tq::api {
namespace {

using PathsTest = testing::SharedFolderTest;

using PathOperation = CoreResult<std::filesystem::path> (*)();
// Pairs a trace label with a path operation and the file name that the operation must append to
// the shared folder.
struct NamedPath {
  const char* name;
  PathOperation operation;
  const char* file_name;
};
const NamedPath kPaths[] = {
    {"config_file_path", config_file_path, "config.json"},
    {"user_dictionary_file_path", user_dictionary_file_path, "dictionary_custom.json"},
    {"runtime_command_file_path", runtime_command_file_path, "runtime_command.json"},
    {"runtime_status_file_path", runtime_status_file_path, "runtime_status.json"},
};

// The shared folder does not exist during this test, so the final check shows that computing paths
// never creates it.
TEST_F(PathsTest, ResolvesIntoTheMissingSharedFolderWithoutCreatingIt) {
  ASSERT_EQ(config_dir(), shared());
  for (const auto& p : kPaths) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.operation(), shared() / p.file_name);
  }
  EXPECT_FALSE(std::filesystem::exists(shared()));
}

// The path is computed after the roaming folder has moved, so it must be built from the new folder
// with Quorvel appended.
TEST_F(PathsTest, FollowsEachChangeOfTheRoamingFolder) {
  point_roaming_at(root() / "other");
  EXPECT_EQ(config_file_path(), root() / "other" / "Quorvel" / "config.json");
#if !defined(_WIN32)
  // With XDG_CONFIG_HOME cleared, config_dir falls back to .config under the fixture's home
  // folder.
  tq_test::set_env("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(config_dir(), root() / "home" / ".config" / "Quorvel");
#endif
}

// Every operation shares config_dir's failure: is_config and the exact text.
TEST_F(PathsTest, UnresolvableFolderFailsEveryOperationWithTheConfigText) {
  make_unresolvable();
  ASSERT_FALSE(config_dir().has_value());
  EXPECT_EQ(config_dir().error().to_string(), "Config error: Unable to resolve a config directory");
  for (const auto& p : kPaths) {
    SCOPED_TRACE(p.name);
    auto result = p.operation();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is_config());
    EXPECT_EQ(result.error().to_string(), "Config error: Unable to resolve a config directory");
  }
}

}  // namespace
}  // namespace tq::api
