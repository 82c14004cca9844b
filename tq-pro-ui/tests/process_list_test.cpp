/*
 * Checks how running processes are turned into a list: the raw table is lower-cased by name,
 * merged to one entry per name, sorted by unsigned bytes and written as JSON. Most of it runs on
 * hand-made `ProcessTableEntry` tables, in walk order, through `process_list_from_table`. The rest
 * checks the text of snapshot failures for each platform and reads the live process table,
 * including a child process whose image was deleted after it started.
 */
#include "process_list.hpp"

#if !defined(_WIN32)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tq/platform/executable_path.hpp"
#include "tq/platform/path_text.hpp"

namespace tq::pro {
namespace {

using platform::ProcessTableEntry;

// A failure is flattened to "error: " plus its text, so that both outcomes compare as one string.
std::string listed(std::vector<ProcessTableEntry> table) {
  auto list = process_list_from_table(std::move(table));
  if (!list) return "error: " + list.error();
  return process_list_to_json(*list);
}

struct TableCase {
  const char* label;
  std::vector<ProcessTableEntry> table;  // in walk order
  const char* expected_json;
};

TEST(ProcessList, OrderAndDuplicates) {
  const TableCase cases[] = {
      {"empty table", {}, "[]"},
      {"names differing in case give one entry",
       {{"Chrome.exe", R"(C:\Apps\Chrome.exe)"}, {"chrome.exe", R"(C:\Apps\Chrome.exe)"}},
       R"([{"name":"chrome.exe","path":"C:\\Apps\\Chrome.exe"}])"},
      {"upper-case path sorts first",
       {{"a.exe", R"(c:\a.exe)"}, {"a.exe", R"(C:\a.exe)"}},
       R"([{"name":"a.exe","path":"C:\\a.exe"}])"},
      {"an unopenable process first in the walk loses to one with a path",
       {{"svc.exe", std::nullopt}, {"svc.exe", "/usr/bin/svc.exe"}},
       R"([{"name":"svc.exe","path":"/usr/bin/svc.exe"}])"},
      {"an unopenable process last in the walk loses too",
       {{"svc.exe", "/usr/bin/svc.exe"}, {"svc.exe", std::nullopt}},
       R"([{"name":"svc.exe","path":"/usr/bin/svc.exe"}])"},
      {"three identical", {{"x", "/bin/x"}, {"x", "/bin/x"}, {"x", "/bin/x"}}, R"([{"name":"x","path":"/bin/x"}])"},
      {"no path at all is listed with null", {{"init", std::nullopt}}, R"([{"name":"init","path":null}])"},
      {"an empty path counts as none", {{"init", ""}}, R"([{"name":"init","path":null}])"},
      {"empty names are skipped", {{"", "/bin/ghost"}, {"", std::nullopt}, {"b", std::nullopt}},
       R"([{"name":"b","path":null}])"},
      {"byte order: blank before full stop, prefix first",
       {{"python3.exe", std::nullopt}, {"my.exe", std::nullopt}, {"python.exe", std::nullopt},
        {"my app.exe", std::nullopt}},
       R"([{"name":"my app.exe","path":null},{"name":"my.exe","path":null},)"
       R"({"name":"python.exe","path":null},{"name":"python3.exe","path":null}])"},
      {"non-ASCII after ASCII, compared as unsigned bytes",
       {{"\xC3\xA9t\xC3\xA9", std::nullopt}, {"zed", std::nullopt}},
       "[{\"name\":\"zed\",\"path\":null},{\"name\":\"\xC3\xA9t\xC3\xA9\",\"path\":null}]"},
      {"full lower-casing, path case kept; a sigma before a full stop and letters is not final",
       {{"ΟΔΟΣ.EXE", "/opt/ΟΔΟΣ.EXE"}}, R"([{"name":"οδοσ.exe","path":"/opt/ΟΔΟΣ.EXE"}])"},
      {"final sigma", {{"ΟΔΟΣ", std::nullopt}}, R"([{"name":"οδος","path":null}])"},
      {"invalid UTF-8 becomes U+FFFD in name and path",
       {{"a\xFF" "b", "/x/A\xC3"}}, "[{\"name\":\"a\xEF\xBF\xBD" "b\",\"path\":\"/x/A\xEF\xBF\xBD\"}]"},
      {"control characters and quotes escaped", {{"q\"\x01", std::nullopt}},
       R"([{"name":"q\"\u0001","path":null}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(listed(c.table), c.expected_json);
  }
}

TEST(ProcessList, SortIsStableForEntriesWithoutPath) {
  // Names equal and no paths: the walk order stays, and the first one is kept.
  const auto sorted = sort_and_dedupe({{"b", std::nullopt}, {"a", std::nullopt}, {"b", std::nullopt}});
  EXPECT_EQ(sorted, (std::vector<ProcessInfo>{{"a", std::nullopt}, {"b", std::nullopt}}));
}

#if defined(_WIN32)
TEST(ProcessList, FailureTexts) {
  // The system's message, when it has one for the HRESULT, then the code in parentheses; the code
  // alone otherwise. Windows and Wine word (and know) the messages differently.
  const struct {
    int code;
    const char* hresult;
  } cases[] = {
      {5, "0x80070005"}, {18, "0x80070012"}, {0, "0x00000000"}, {9999, "0x8007270F"},
  };
  const std::string prefix = "CreateToolhelp32Snapshot failed: ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string text = snapshot_failure_text(c.code);
    ASSERT_TRUE(text.starts_with(prefix)) << text;
    const std::string rest = text.substr(prefix.size());
    if (rest != c.hresult) {
      EXPECT_TRUE(rest.ends_with(std::string(" (") + c.hresult + ")")) << text;
      EXPECT_EQ(rest.find_first_of("\r\n"), std::string::npos) << text;
    }
  }
  // Code 9999 must have no message text, so only the bare HRESULT remains.
  EXPECT_EQ(snapshot_failure_text(9999), prefix + "0x8007270F");
}
#else
TEST(ProcessList, FailureTexts) {
  // Here the message is the C library's text for the errno value, followed by the code in the same
  // HRESULT form as on Windows.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {ENOENT, "CreateToolhelp32Snapshot failed: No such file or directory (0x80070002)"},
      {EACCES, "CreateToolhelp32Snapshot failed: Permission denied (0x8007000D)"},
      {EMFILE, "CreateToolhelp32Snapshot failed: Too many open files (0x80070018)"},
      {0, "CreateToolhelp32Snapshot failed: Success (0x00000000)"},
      {9999, "CreateToolhelp32Snapshot failed: 0x8007270F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(snapshot_failure_text(c.code), c.text);
  }
}

TEST(ProcessList, UnopenableTableIsTheOnlyError) {
  // A process root that does not exist makes the table unreadable, and that failure surfaces as
  // ENOENT in snapshot form.
  const auto list = process_list_from_table(platform::read_process_table("/nonexistent-proc-root"));
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error(), "CreateToolhelp32Snapshot failed: No such file or directory (0x80070002)");
}

#endif

TEST(ProcessList, LiveWalkFindsThisProcess) {
  const auto self_path = platform::current_executable_path().value();
  const std::string self = platform::path_to_utf8(self_path);
  std::string name = platform::path_to_utf8(self_path.filename());
  // Only ASCII letters are lower-cased here, so the comparison assumes the test executable has an
  // ASCII name.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  const auto table = platform::read_process_table();
  ASSERT_TRUE(table.has_value());
  // The raw table entry has to match both the lower-cased name and the exact full path.
  EXPECT_NE(std::find_if(table->begin(), table->end(),
                         [&](const ProcessTableEntry& e) { return e.exe_file == name && e.image_path == self; }),
            table->end());

  const auto list = list_running_processes();
  ASSERT_TRUE(list.has_value()) << list.error();
  const auto it = std::find_if(list->begin(), list->end(), [&](const ProcessInfo& p) { return p.name == name; });
  ASSERT_NE(it, list->end()) << name;
  // Another build of this test may run at the same time; the smaller path is the one kept.
  ASSERT_TRUE(it->path.has_value());
  EXPECT_LE(*it->path, self);

  // The strict less-than check proves both the sort order and that no name appears twice, and each
  // name must be non-empty.
  for (std::size_t i = 0; i < list->size(); ++i) {
    EXPECT_FALSE((*list)[i].name.empty());
    if (i) {
      EXPECT_LT((*list)[i - 1].name, (*list)[i].name);
    }
  }
#if !defined(_WIN32)
  // Kernel threads have no executable image and are not listed.
  std::ifstream comm("/proc/2/comm");
  std::string kthread;
  // The check runs only where PID 2 really is `kthreadd`, such as on a Linux host, so containers
  // with another PID 2 skip it.
  if (std::getline(comm, kthread) && kthread == "kthreadd") {
    EXPECT_EQ(std::find_if(list->begin(), list->end(), [](const ProcessInfo& p) { return p.name == "kthreadd"; }),
              list->end());
  }
#endif
}

#if !defined(_WIN32)
TEST(ProcessList, ImageRemovedWhileRunningKeepsItsName) {
  // A program whose file was replaced or removed (an upgraded package) keeps its plain name.
  const auto dir = std::filesystem::temp_directory_path() / ("tq-process-list-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto image = dir / "tq-gone-sleeper";
  std::filesystem::copy_file("/bin/sleep", image);
  std::string program = image.string();
  std::string seconds = "30";
  char* argv[] = {program.data(), seconds.data(), nullptr};
  pid_t child = 0;
  // `environ` passes the test's own environment through to the child unchanged.
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
  // The image is removed while the child still runs, so the system can no longer find the file
  // behind the process.
  std::filesystem::remove_all(dir);

  const auto list = list_running_processes();
  // The child is killed and reaped before any assertion, so a failing ASSERT cannot leave it
  // running.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(list.has_value()) << list.error();
  const auto it =
      std::find_if(list->begin(), list->end(), [](const ProcessInfo& p) { return p.name == "tq-gone-sleeper"; });
  ASSERT_NE(it, list->end());
  // The reported path is the path at launch, even though the file no longer exists.
  EXPECT_EQ(it->path, program);
}
#endif

}  // namespace
}  // namespace tq::pro
