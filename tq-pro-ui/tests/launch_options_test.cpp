/*
 * Runs `scan_launch_options` over argument vectors and compares `launch_options_to_json` of the
 * result with exact JSON text. The table covers the rules: only exact lower-case `--tab=` and
 * `--focus=` prefixes count, the value is trimmed of Unicode white space and fully lower-cased,
 * and empty, blank or invalid UTF-8 values are ignored. When a switch is given more than once, the
 * last usable value wins. On Windows a second table feeds whole command lines through the system
 * splitter before scanning.
 */
#include "launch_options.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tq/platform/environment.hpp"

namespace tq::pro {
namespace {

// A thin wrapper, so each table row reads as a single call.
LaunchOptions scan(const std::vector<std::string>& args) { return scan_launch_options(args); }

struct ScanCase {
  const char* label;
  std::vector<std::string> args;  // args[0] is the program path
  const char* expected_json;
};

TEST(ScanLaunchOptions, Table) {
  const ScanCase cases[] = {
      {"no arguments", {"prog"}, R"({"initial_tab":null,"initial_focus":null})"},
      {"no argv at all", {}, R"({"initial_tab":null,"initial_focus":null})"},
      {"capitalised value", {"prog", "--tab=Settings"}, R"({"initial_tab":"settings","initial_focus":null})"},
      {"quoted value with blanks around", {"prog", "--tab=  Dictionary  "},
       R"({"initial_tab":"dictionary","initial_focus":null})"},
      {"bare switch", {"prog", "--tab="}, R"({"initial_tab":null,"initial_focus":null})"},
      {"only blanks", {"prog", "--tab=   "}, R"({"initial_tab":null,"initial_focus":null})"},
      {"empty later value keeps the earlier", {"prog", "--tab=settings", "--tab="},
       R"({"initial_tab":"settings","initial_focus":null})"},
      {"blank later value keeps the earlier", {"prog", "--tab=settings", "--tab=\t \n"},
       R"({"initial_tab":"settings","initial_focus":null})"},
      {"last non-empty wins", {"prog", "--tab=overview", "--tab=diagnostics"},
       R"({"initial_tab":"diagnostics","initial_focus":null})"},
      {"capital prefix", {"prog", "--TAB=settings"}, R"({"initial_tab":null,"initial_focus":null})"},
      {"single hyphen", {"prog", "-tab=settings", "-focus=dictionary"},
       R"({"initial_tab":null,"initial_focus":null})"},
      {"slash prefix", {"prog", "/tab=settings"}, R"({"initial_tab":null,"initial_focus":null})"},
      {"no equals sign", {"prog", "--tab", "settings", "--focus"}, R"({"initial_tab":null,"initial_focus":null})"},
      {"leading blank inside the quotes", {"prog", " --tab=settings"},
       R"({"initial_tab":null,"initial_focus":null})"},
      {"focus value", {"prog", "--focus=Accepted-Wordforms"},
       R"({"initial_tab":null,"initial_focus":"accepted-wordforms"})"},
      {"both switches", {"prog", "--focus=Dictionary", "--tab=DICTIONARY"},
       R"({"initial_tab":"dictionary","initial_focus":"dictionary"})"},
      {"inner blank kept", {"prog", "--tab=My  Tab"}, R"({"initial_tab":"my  tab","initial_focus":null})"},
      {"unknown word stored", {"prog", "--tab=Nowhere"}, R"({"initial_tab":"nowhere","initial_focus":null})"},
      {"program path not examined", {"--tab=settings"}, R"({"initial_tab":null,"initial_focus":null})"},
      {"capital sigma ends a word", {"prog", "--tab=ΟΔΟΣ"}, R"({"initial_tab":"οδος","initial_focus":null})"},
      {"sigma inside a word", {"prog", "--tab=ΣΑ"}, R"({"initial_tab":"σα","initial_focus":null})"},
      {"full mapping, one to two", {"prog", "--tab=İ"}, "{\"initial_tab\":\"i\xCC\x87\",\"initial_focus\":null}"},
      {"no-break and ideographic space trimmed", {"prog", "--tab=\u00A0\u3000Settings\u3000\u00A0"},
       R"({"initial_tab":"settings","initial_focus":null})"},
      {"line separator and next line trimmed", {"prog", "--tab=\u2028\u0085x\u2029"},
       R"({"initial_tab":"x","initial_focus":null})"},
      {"zero width space is not white space", {"prog", "--tab=\u200Bx"},
       "{\"initial_tab\":\"\u200Bx\",\"initial_focus\":null}"},
      {"invalid UTF-8 sets nothing", {"prog", "--tab=ab\xFF", "--focus=\xC3"},
       R"({"initial_tab":null,"initial_focus":null})"},
      {"invalid UTF-8 keeps an earlier value", {"prog", "--tab=settings", "--tab=\xED\xA0\x80"},
       R"({"initial_tab":"settings","initial_focus":null})"},
      {"escaped in the reply", {"prog", "--tab=a\"b\\c\x01"},
       R"({"initial_tab":"a\"b\\c\u0001","initial_focus":null})"},
      {"other arguments ignored", {"prog", "--automation", "x", "--focus=dictionary"},
       R"({"initial_tab":null,"initial_focus":"dictionary"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(launch_options_to_json(scan(c.args)), c.expected_json);
  }
}

#if defined(_WIN32)
// The whole way from a Windows command line: split by the system's rules, then scanned.
TEST(ScanLaunchOptions, FromAWindowsCommandLine) {
  const struct {
    const wchar_t* line;
    const char* expected_json;
  } cases[] = {
      {L"\"C:\\Program Files\\Quorvel\\tq-pro-ui.exe\" \"--tab=  Dictionary  \"",
       R"({"initial_tab":"dictionary","initial_focus":null})"},
      {L"prog \"--tab=My Tab\" --focus=\u00C4rger", "{\"initial_tab\":\"my tab\",\"initial_focus\":\"\u00e4rger\"}"},
      {L"prog \" --tab=settings\"", R"({"initial_tab":null,"initial_focus":null})"},
      {L"prog --tab=settings --tab=x\xD800", R"({"initial_tab":"settings","initial_focus":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.line)));
    // Quotes are removed by the system splitter, so quoted blanks around a value reach the scanner
    // and are trimmed there. A blank inside the quotes but before the switch still fails the
    // prefix check.
    EXPECT_EQ(launch_options_to_json(scan_launch_options(platform::split_command_line(c.line))), c.expected_json);
  }
}
#endif

}  // namespace
}  // namespace tq::pro
