/*
 * Tests executable_folder and collect_runtime_info. executable_folder cuts the last component off
 * a path as text. collect_runtime_info reports the OS, the folder of the running executable, the
 * config and dictionary paths in the shared folder, and the model and charmap paths beside the
 * executable, with a flag saying whether each is present. Both tests that use the fixture also
 * check that the shared folder stays uncreated.
 */
#include "tq/api/runtime_info.hpp"

#include <gtest/gtest.h>

#include "shared_folder_fixture.hpp"
#include "tq/platform/executable_path.hpp"
#include "tq/platform/path_text.hpp"

namespace tq::api {
namespace {

namespace fs = std::filesystem;
using RuntimeInfoTest = testing::SharedFolderTest;

// The path is not normalised: ".." and "." are kept. A bare file name gives an empty folder, and
// "/" or "" has no parent and fails.
TEST(ExecutableFolder, RemovesOnlyTheLastComponent) {
  struct Case {
    const char* executable;
    const char* folder;  // nullptr: no parent
  } cases[] = {
      {"/opt/Quorvel/bin/tq-pro-ui", "/opt/Quorvel/bin"},
      {"/opt/../opt/./Bin/tq-pro-ui", "/opt/../opt/./Bin"},
      {"/tq-pro-ui", "/"},
      {"tq-pro-ui", ""},
      {"/", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    auto folder = executable_folder(c.executable);
    if (c.folder) {
      ASSERT_TRUE(folder.has_value()) << folder.error().to_string();
      EXPECT_EQ(platform::path_to_utf8(*folder), c.folder);
    } else {
      ASSERT_FALSE(folder.has_value());
      EXPECT_EQ(folder.error().to_string(), "Config error: Executable has no parent directory");
    }
  }
}

TEST_F(RuntimeInfoTest, ReportsPathsAndAssetPresenceWithoutTouchingTheSharedFolder) {
  // Found here through the platform call, separately from the code under test, so the two results
  // can be compared.
  const fs::path exe_dir = platform::current_executable_path().value().parent_path();
  auto info = collect_runtime_info();
  ASSERT_TRUE(info.has_value()) << info.error().to_string();
  EXPECT_EQ(info->current_os, tq_test::this_os);
  EXPECT_EQ(info->executable_dir, exe_dir);
  EXPECT_EQ(info->config_path, shared() / "config.json");
  EXPECT_EQ(info->user_dictionary_path, shared() / "dictionary_custom.json");
  EXPECT_EQ(info->model_path, exe_dir / "model.onnx");
  EXPECT_EQ(info->charmap_path, exe_dir / "charmap.json");
  // Assumes that the build folder holds neither asset; a leftover model.onnx would fail this check
  // and also make the directory creation below skip.
  EXPECT_FALSE(info->model_present);
  EXPECT_FALSE(info->charmap_present);
  EXPECT_FALSE(fs::exists(shared()));

  // A folder named like an asset counts as present; the other asset stays absent.
  const fs::path model = exe_dir / "model.onnx";
  std::error_code ec;
  // create_directory returns false if the entry already exists or cannot be made; the test skips
  // rather than failing on a folder it cannot write to.
  if (!fs::create_directory(model, ec)) GTEST_SKIP() << "cannot place a folder next to the test executable";
  auto with_model = collect_runtime_info();
  // Removed before any assertion, so that a failed check does not leave the folder behind to break
  // the first half of later runs.
  fs::remove(model, ec);
  ASSERT_TRUE(with_model.has_value()) << with_model.error().to_string();
  EXPECT_TRUE(with_model->model_present);
  EXPECT_FALSE(with_model->charmap_present);
}

// The runtime info fails with the same text as the path operations when no folder can be resolved.
TEST_F(RuntimeInfoTest, UnresolvableFolderFailsWithTheConfigText) {
  make_unresolvable();
  EXPECT_EQ(collect_runtime_info().error().to_string(),
            "Config error: Unable to resolve a config directory");
}

}  // namespace
}  // namespace tq::api
