// The /proc walk: a table laid out under a folder of the test's own.
#include "tq/platform/process_table.hpp"

#include <gtest/gtest.h>
#if !defined(_WIN32)

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tq_test/test_support.hpp"

namespace tq::platform {
namespace {

namespace fs = std::filesystem;

// A process directory as /proc shows it: the stat line, the command line, and the exe link only
// where the process's image may be read.
struct FakeProcess {
  std::string pid;
  std::string command_name;
  std::string command_line;  // arguments, each ended by NUL
  std::optional<std::string> image;
  std::string flags = "4194560";
};

void put_process(const fs::path& root, const FakeProcess& p) {
  const fs::path dir = root / p.pid;
  ASSERT_TRUE(tq_test::put_file(dir / "stat", p.pid + " (" + p.command_name + ") S 1 1 1 0 -1 " + p.flags +
                                                  " 0 0 0 0 0 0 0 0 20 0 1 0 100 0 0\n"));
  ASSERT_TRUE(tq_test::put_file(dir / "cmdline", p.command_line));
  if (p.image) fs::create_symlink(*p.image, dir / "exe");
}

TEST(ProcessTable, UnreadableImageTakesTheFirstArgumentWhereItCompletesTheShortName) {
  using namespace std::string_literals;
  const struct {
    FakeProcess process;
    const char* name;
  } cases[] = {
      {{"101", "WebKitWebProces", "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess\0" "13\0"s, {}},
       "WebKitWebProcess"},
      {{"102", "at-spi-bus-laun", "/usr/libexec/at-spi-bus-launcher\0--launch-immediately\0"s, {}},
       "at-spi-bus-launcher"},
      {{"103", "WebKitNetworkPr", "WebKitNetworkProcess\0"s, {}}, "WebKitNetworkProcess"},  // no folder
      {{"104", "WebKitWebProces", "/usr/bin/other-program\0"s, {}}, "WebKitWebProces"},    // disagrees
      {{"105", "WebKitWebProces", "/usr/lib/WebKitWebProces\0"s, {}}, "WebKitWebProces"},  // no longer
      {{"106", "WebKitWebProces", ""s, {}}, "WebKitWebProces"},                            // ended: no arguments
      {{"107", "bash", "-bash\0"s, {}}, "bash"},                                           // short name whole
      {{"108", "python3", "/usr/bin/python3-long-name-here\0"s, {}}, "python3"},
      {{"109", "kworker/0:1", ""s, {}, "2129984"}, ""},                                    // kernel thread
      {{"110", "tq-pro-ui", "ignored\0"s, "/opt/quorvel/tq-pro-ui"}, "tq-pro-ui"},
  };
  const tq_test::TempDir root("tq-proc");
  for (const auto& c : cases) put_process(root.path(), c.process);

  const auto table = read_process_table(root.path().c_str());
  ASSERT_TRUE(table.has_value());
  using Row = std::pair<std::string, std::optional<std::string>>;
  std::vector<Row> got, expected;
  for (const auto& e : *table) got.emplace_back(e.exe_file, e.image_path);
  for (const auto& c : cases) expected.emplace_back(c.name, c.process.image);
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace tq::platform
#endif
