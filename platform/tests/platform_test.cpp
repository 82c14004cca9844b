/*
 * Checks the platform layer's small queries against what each system reports: the roaming data
 * folder, the interface language id, the text and code of I/O errors, the running binary's path
 * and the clock. Windows cases redirect the registry's shell folder or compare with direct system
 * calls. Linux cases drive the answers through XDG_CONFIG_HOME, HOME and the locale variables,
 * which ScopedEnv sets for one case and restores afterwards.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tq/platform/clock.hpp"
#include "tq/platform/executable_path.hpp"
#include "tq/platform/io_error.hpp"
#include "tq/platform/known_folder.hpp"
#include "tq/platform/ui_language.hpp"
#include "tq_test/test_support.hpp"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using tq_test::ScopedEnv;

#if defined(_WIN32)
TEST(KnownFolder, FollowsTheUsersShellFolderOnEveryCall) {
  tq_test::TempDir root;
  // Points the registry's AppData value into the temporary folder. The point_at call between
  // queries shows that the result is read afresh and not cached.
  tq_test::ScopedRoamingFolder roaming(root.path() / "Roaming", root.path());
  auto got = tq::platform::roaming_app_data_dir();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, root.path() / "Roaming");
  roaming.point_at(root.path() / "Other");
  got = tq::platform::roaming_app_data_dir();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, root.path() / "Other");
  // The registry now names a folder that does not exist, and the system resolves such a folder to
  // nothing.
  roaming.make_unresolvable();
  EXPECT_FALSE(tq::platform::roaming_app_data_dir());
}

TEST(UiLanguage, IsTheSystemsLanguageId) {
  EXPECT_EQ(tq::platform::user_default_ui_language(), GetUserDefaultUILanguage());
}

TEST(IoError, SystemCodeCarriesMessageAndCode) {
  // The system's wording differs between Windows, Wine and languages; its form does not.
  const std::string text = tq::platform::IoError::from_code(ERROR_ACCESS_DENIED).to_string();
  EXPECT_TRUE(text.ends_with(" (os error 5)")) << text;
  EXPECT_GT(text.size(), std::string(" (os error 5)").size()) << text;
  // The system's own message must reach the text with its line breaks removed.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_EQ(tq::platform::IoError::from_code(ERROR_FILE_NOT_FOUND).code(), 2);
  // last() reads the thread's last error, so no system call may come between setting it and
  // reading it.
  SetLastError(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(tq::platform::IoError::last().code(), 3);
  EXPECT_EQ(tq::platform::IoError::custom("stream did not contain valid UTF-8").to_string(),
            "stream did not contain valid UTF-8");
}

TEST(ExecutablePath, NamesThisTestBinary) {
  const auto path = tq::platform::current_executable_path();
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(path->filename(), "platform_platform_test.exe");
}
#else
TEST(KnownFolder, FollowsXdgThenHome) {
  // An absolute XDG_CONFIG_HOME wins. A relative, empty or unset one falls back to HOME/.config,
  // and an empty or unset HOME then yields nothing.
  struct Case { const char* xdg; const char* home; std::optional<std::string> want; };
  const Case cases[] = {
      {"/x/cfg", "/h", "/x/cfg"},
      {"relative", "/h", "/h/.config"},
      {"", "/h", "/h/.config"},
      {nullptr, "/h", "/h/.config"},
      {nullptr, nullptr, std::nullopt},
      {"relative", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto got = tq::platform::roaming_app_data_dir();
    if (c.want) {
      ASSERT_TRUE(got);
      EXPECT_EQ(got->string(), *c.want);
    } else {
      EXPECT_FALSE(got);
    }
  }
}

TEST(UiLanguage, MapsLocaleToLanguageId) {
  // LC_ALL comes before LC_MESSAGES, which comes before LANG, and an empty value is skipped.
  // Languages the mapping does not know get the same id as C or an unset locale.
  struct Case { const char* lc_all; const char* lc_messages; const char* lang; int want; };
  const Case cases[] = {
      {nullptr, nullptr, "de_CH.UTF-8", 0x07},
      {nullptr, nullptr, "he_IL.UTF-8", 0x0D},
      {nullptr, nullptr, "iw_IL", 0x0D},
      {nullptr, nullptr, "ru_RU.UTF-8", 0x19},
      {nullptr, nullptr, "uk_UA.UTF-8", 0x09},
      {nullptr, nullptr, "C", 0x09},
      {nullptr, nullptr, nullptr, 0x09},
      {"", "ru_RU", "de_DE", 0x19},
      {"de_AT", "ru_RU", "en_US", 0x07},
      {nullptr, "", "he_IL", 0x0D},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    // All three variables are set on each pass, including the unset ones, so nothing from the
    // previous case remains.
    ScopedEnv a("LC_ALL", c.lc_all), m("LC_MESSAGES", c.lc_messages), l("LANG", c.lang);
    EXPECT_EQ(tq::platform::user_default_ui_language(), c.want);
  }
}

TEST(IoError, SystemCodeCarriesMessageAndCode) {
  // On Linux the exact system wording is compared, followed by the code in the " (os error N)"
  // form.
  EXPECT_EQ(tq::platform::IoError::from_code(EACCES).to_string(), "Permission denied (os error 13)");
  EXPECT_EQ(tq::platform::IoError::custom("stream did not contain valid UTF-8").to_string(),
            "stream did not contain valid UTF-8");
  EXPECT_EQ(tq::platform::IoError::from_code(ENOENT).code(), ENOENT);
}

TEST(ExecutablePath, NamesThisTestBinary) {
  const auto path = tq::platform::current_executable_path();
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(path->filename(), "platform_platform_test");
}
#endif

TEST(HresultMessage, IsEmptyForACodeTheSystemDoesNotKnow) {
  // A code without a system message gives an empty string rather than an error.
  EXPECT_EQ(tq::platform::hresult_error_message(0x7ABC), "");
}

TEST(Clock, IsAfter2020) {
  // unix_time_now is compared as a chrono duration of whole seconds since the Unix epoch.
  EXPECT_GT(tq::platform::unix_time_now(), std::chrono::seconds(1577836800));
}

}  // namespace
