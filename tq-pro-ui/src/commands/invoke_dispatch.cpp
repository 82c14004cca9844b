/*
 * Maps a command name sent by the page to the handler that serves it, through one compile-time
 * table. invoke_dispatch looks the name up with find_handler and, on a match, hands the request
 * and the launch options to that handler, which answers the request itself. command_signatures
 * lists the same table's names and argument keys, in table order, for usage text.
 */
#include "commands/invoke_dispatch.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "commands/command_handler.hpp"
#include "commands/config_commands.hpp"
#include "commands/dictionary_commands.hpp"
#include "commands/runtime_commands.hpp"
#include "commands/system_commands.hpp"
#include "commands/telemetry_commands.hpp"

namespace tq::pro {
namespace {

// One row of the table. argument_key is empty for a command that reads no argument.
struct CommandEntry {
  std::string_view name;
  CommandHandler handler;
  std::string_view argument_key = {};
};

// Names must stay unique: find_handler returns the first match, so a later row with the same name
// would never run.
constexpr auto command_table = std::to_array<CommandEntry>({
    {"bootstrap_state", run_bootstrap_state},
    {"load_config", run_load_config},
    {"save_config", run_save_config, save_config_key},
    {"load_user_dictionary", run_load_user_dictionary},
    {"save_user_dictionary", run_save_user_dictionary, save_user_dictionary_key},
    {"runtime_info", run_runtime_info},
    {"load_runtime_status", run_load_runtime_status},
    {"pause_runtime", run_pause_runtime},
    {"resume_runtime", run_resume_runtime},
    {"toggle_runtime_pause", run_toggle_runtime_pause},
    {"reload_runtime_config", run_reload_runtime_config},
    {"quit_runtime", run_quit_runtime},
    {"launch_options", run_launch_options},
    {"list_running_processes", run_list_running_processes},
    {"telemetry_is_enabled", run_telemetry_is_enabled},
    {"telemetry_set_enabled", run_telemetry_set_enabled, telemetry_set_enabled_key},
});

// The lengths the table's names span: a name outside them is unknown without comparing it.
constexpr auto name_length = [](const CommandEntry& entry) { return entry.name.size(); };
constexpr std::size_t shortest_name = name_length(std::ranges::min(command_table, {}, name_length));
constexpr std::size_t longest_name = name_length(std::ranges::max(command_table, {}, name_length));

// Exact, case-sensitive and in place: no copy of the name is made.
CommandHandler find_handler(std::string_view name) {
  // The table's names run from 11 bytes ("load_config") to 22 bytes ("list_running_processes"), so
  // an empty name or a 30-byte one returns null without any comparison.
  if (name.size() < shortest_name || name.size() > longest_name) return nullptr;
  for (const auto& entry : command_table) {
    if (entry.name == name) return entry.handler;
  }
  return nullptr;
}

}  // namespace

std::vector<CommandSignature> command_signatures() {
  std::vector<CommandSignature> signatures;
  signatures.reserve(command_table.size());
  for (const auto& entry : command_table) signatures.push_back({entry.name, entry.argument_key});
  return signatures;
}

// The handler runs on the calling thread. On an unknown name nothing touches the request before
// false is returned.
bool invoke_dispatch(webview::InvokeRequest request, const LaunchOptions& options) {
  const CommandHandler handler = find_handler(request.name);
  if (!handler) return false;
  handler(request, options);
  return true;
}

}  // namespace tq::pro
