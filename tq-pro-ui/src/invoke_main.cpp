// tq-invoke NAME [ARGS_JSON]: runs one console command without a window, against the same
// shared folder the console uses. The reply goes to standard output (exit 0), a failure's text
// to standard error (exit 1). Arguments are taken as UTF-8 text (on Windows converted from the
// UTF-16 command line); the output is UTF-8 with "\n" line ends on every system.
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

int main() {
  tq::platform::ignore_file_size_signal();
  tq::platform::write_standard_streams_as_bytes();
  const std::vector<std::string> command_line = tq::platform::command_line_arguments();
  if (command_line.size() < 2 || command_line.size() > 3) {
    std::cerr << "usage: tq-invoke NAME [ARGS_JSON]\n";
    return 2;
  }
  const std::string name = command_line[1];
  nlohmann::json arguments = nlohmann::json::object();
  if (command_line.size() == 3) {
    try {
      arguments = nlohmann::json::parse(command_line[2]);
    } catch (const nlohmann::json::parse_error& error) {
      // The parser's text after its "[json.exception.parse_error.N] " tag: where and why.
      std::string_view reason = error.what();
      if (const auto tag_end = reason.find("] "); reason.starts_with("[json.exception.") && tag_end != reason.npos) {
        reason.remove_prefix(tag_end + 2);
      }
      std::cerr << "tq-invoke: ARGS_JSON is not valid JSON: " << reason << '\n';
      return 2;
    }
  }

  // nlohmann names what is wrong with a text typed by hand; the command layer reads the arguments
  // from their text, as it reads the window's requests.
  auto payload = tq::api::json::Document::parse(arguments.dump());
  if (!payload) {
    std::cerr << "tq-invoke: ARGS_JSON cannot be passed on\n";
    return 2;
  }
  std::optional<tq::webview::InvokeReply> reply;
  tq::webview::InvokeRequest request{
      name, std::move(*payload),
      tq::webview::InvokeResponder([&reply](tq::webview::InvokeReply r) { reply = std::move(r); })};
  // A run of its own has no start-up switches.
  const tq::pro::LaunchOptions options;
  if (!tq::pro::invoke_dispatch(std::move(request), options)) {
    std::cerr << "Command " << name << " not found\n";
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
