// tq-invoke NAME [ARGS_JSON]: runs one console command without a window, against the same
// shared folder the console uses. The reply goes to standard output (exit 0), a failure's text
// to standard error (exit 1); --help or -h in place of NAME prints the usage to standard output
// (exit 0). Arguments are taken as UTF-8 text (on Windows converted from the UTF-16 command line);
// the output is UTF-8 with "\n" line ends on every system.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/invoke_dispatch.hpp"
#include "launch_options.hpp"
#include "tq/platform/environment.hpp"
#include "tq/platform/standard_streams.hpp"
#include "tq/platform/whole_file.hpp"

namespace {

// nlohmann's text after its "[json.exception.KIND.N] " tag. Besides syntax errors it refuses a
// number beyond the double range with an out_of_range error; any of its errors is the reason.
std::string parse_failure_reason(const std::string& text) {
  try {
    const nlohmann::json accepted = nlohmann::json::parse(text);
    (void)accepted;
  } catch (const nlohmann::json::exception& error) {
    std::string_view reason = error.what();
    if (const auto tag_end = reason.find("] "); reason.starts_with("[json.exception.") && tag_end != reason.npos) {
      reason.remove_prefix(tag_end + 2);
    }
    return std::string(reason);
  }
  return "not accepted";
}

// The usage line and every command of the table, with the key its one argument goes under.
std::string usage_text() {
  std::string text = "usage: tq-invoke NAME [ARGS_JSON]\n"
                     "NAME is one of these commands; one that takes an argument reads it from ARGS_JSON\n"
                     "under the key shown (ARGS_JSON is {} when left out):\n";
  for (const auto& command : tq::pro::command_signatures()) {
    text.append("  ").append(command.name);
    if (!command.argument_key.empty()) text.append(" '{\"").append(command.argument_key).append("\":...}'");
    text += '\n';
  }
  return text;
}

}  // namespace

int main() {
  tq::platform::ignore_file_size_signal();
  tq::platform::write_standard_streams_as_bytes();
  const std::vector<std::string> command_line = tq::platform::command_line_arguments();
  if (command_line.size() < 2 || command_line.size() > 3) {
    std::cerr << usage_text();
    return 2;
  }
  const std::string name = command_line[1];
  if (name == "--help" || name == "-h") {
    std::cout << usage_text();
    return 0;
  }
  const std::string arguments = command_line.size() == 3 ? command_line[2] : "{}";
  // Read as the window's requests are read; the reader refuses the texts nlohmann refuses, and
  // nlohmann names where and why for a text typed by hand.
  std::optional<tq::api::json::Document> payload = tq::api::json::Document::parse(arguments);
  if (!payload) {
    std::cerr << "tq-invoke: ARGS_JSON is not valid JSON: " << parse_failure_reason(arguments) << '\n';
    return 2;
  }
  std::optional<tq::webview::InvokeReply> reply;
  tq::webview::InvokeRequest request{
      name, std::move(*payload),
      tq::webview::InvokeResponder([&reply](tq::webview::InvokeReply r) { reply = std::move(r); })};
  // A run of its own has no start-up switches.
  const tq::pro::LaunchOptions options;
  if (!tq::pro::invoke_dispatch(std::move(request), options)) {
    std::cerr << "Command " << name << " not found\n"
              << "tq-invoke: tq-invoke --help lists the commands\n";
    return 1;
  }
  if (!reply) {
    std::cerr << "tq-invoke: command " << name << " gave no answer\n";
    return 1;
  }
  if (reply->ok) {
    std::cout << reply->body << '\n';
    return 0;
  }
  std::cerr << reply->body << '\n';
  return 1;
}
