/*
 * Tests the environment and command-line readers. Values set, empty, long or unset must come back
 * as UTF-8 or nullopt. On Windows, a command line splits by the system's quoting and backslash
 * rules, and an unpaired surrogate is kept as bytes of its own rather than replaced.
 */
#include "tq/platform/environment.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tq_test/test_support.hpp"

namespace {

using tq::platform::environment_variable;

TEST(CommandLine, StartsWithThisProgram) {
  const auto arguments = tq::platform::command_line_arguments();
  ASSERT_FALSE(arguments.empty());
  // Built as a u8string so that the path reads the argument's bytes as UTF-8 and not in the local
  // code page.
  const std::u8string first(arguments[0].begin(), arguments[0].end());
  EXPECT_EQ(std::filesystem::path(first).stem(), "platform_environment_test");
}

TEST(Environment, ReadsSetEmptyAndUnsetValuesAsUtf8) {
  const char* name = "TQ_ENVIRONMENT_TEST_VALUE";
  // Records the variable's present value and restores it at scope end, so the sets and unsets
  // below do not reach other tests.
  tq_test::ScopedEnv restore(name);
  tq_test::set_env(name, "Grüße, мир");
  EXPECT_EQ(environment_variable(name), "Grüße, мир");
  tq_test::set_env(name, "");
  EXPECT_EQ(environment_variable(name), "");
  tq_test::set_env(name, std::string(300, 'x'));
  EXPECT_EQ(environment_variable(name), std::string(300, 'x'));
  tq_test::set_env(name, std::nullopt);
  EXPECT_EQ(environment_variable(name), std::nullopt);
}

#if defined(_WIN32)
TEST(Environment, AnUnpairedSurrogateIsKeptInAFormThatIsNotUtf8) {
  const wchar_t value[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  tq_test::ScopedEnv restore("TQ_ENVIRONMENT_TEST_VALUE");
  SetEnvironmentVariableW(L"TQ_ENVIRONMENT_TEST_VALUE", value);
  // The expected text keeps the lone unit as three bytes between a and b, with no U+FFFD.
  EXPECT_EQ(environment_variable("TQ_ENVIRONMENT_TEST_VALUE"), "a\xED\xA0\x80" "b");
}

TEST(CommandLine, SplitsByTheWindowsRules) {
  struct Case {
    const wchar_t* line;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {L"prog a  b\tc", {"prog", "a", "b", "c"}},
      {L"prog \"--tab=  Dictionary  \"", {"prog", "--tab=  Dictionary  "}},
      {L"prog a\"b c\"d", {"prog", "ab cd"}},
      {L"prog a\\b \\\\server\\share", {"prog", "a\\b", "\\\\server\\share"}},
      {L"prog a\\\"b", {"prog", "a\"b"}},         // an odd run of backslashes escapes the quote
      {L"prog a\\\\\"b c\"", {"prog", "a\\b c"}},  // an even run halves and the quote groups
      {L"\"C:\\Program Files\\tq\\prog.exe\" --focus=x", {"C:\\Program Files\\tq\\prog.exe", "--focus=x"}},
      {L"prog \u00e9\u0434\U0001F600", {"prog", "\u00e9\u0434\U0001F600"}},
  };
  for (const auto& c : cases) {
    // Puts the failing line into the failure message, since all the cases share one assertion.
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(tq::platform::split_command_line(c.line), c.want);
  }
  // A low surrogate with no high one before it, which the split must keep rather than replace.
  const wchar_t lone[] = {L'p', L' ', L'-', static_cast<wchar_t>(0xDC00), 0};
  EXPECT_EQ(tq::platform::split_command_line(lone), (std::vector<std::string>{"p", "-\xED\xB0\x80"}));
}
#endif

}  // namespace
