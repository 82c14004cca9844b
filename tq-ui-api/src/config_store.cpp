/*
 * Loads and saves "config.json" in the shared folder. Loading gives the defaults when the file is
 * absent, turns read failures into Io errors and parse failures into Config errors, and replaces a
 * legacy undo hotkey in memory. Saving creates the folder first and then writes the pretty text.
 */
#include "tq/api/config_store.hpp"

#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"

#include <string_view>

namespace tq::api {
namespace {

// Older configurations used "ctrl+alt+backspace", in any ASCII case, as the undo hotkey.
bool is_legacy_undo_hotkey(std::string_view hotkey) {
  constexpr std::string_view legacy = "ctrl+alt+backspace";
  // Only ASCII letters are folded, so "Ctrl+Alt+BackSpace" matches; any other length is rejected
  // before the bytes are compared.
  if (hotkey.size() != legacy.size()) return false;
  for (std::size_t i = 0; i < legacy.size(); ++i) {
    char c = hotkey[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != legacy[i]) return false;
  }
  return true;
}

}  // namespace

CoreResult<AppConfig> load_config() {
  auto path = config_file_path();
  if (!path) return std::unexpected(std::move(path.error()));
  // An absent file is not an error and nothing is written; the defaults stand until save_config is
  // called.
  if (!is_present(*path)) return AppConfig::make_default();

  auto text = read_whole_file(*path);
  if (!text) return std::unexpected(CoreError::io(std::move(text.error())));
  // The UTF-8 check is on because the file's bytes are not known to be UTF-8.
  auto config = parse_app_config_text(*text, json::Utf8Text::Checked);
  if (!config) return std::unexpected(CoreError::config(std::move(config.error())));

  // Only the record in memory changes; the file keeps the old text until the next save.
  if (is_legacy_undo_hotkey(config->undo_hotkey)) config->undo_hotkey = "Shift+Pause";
  return std::move(*config);
}

CoreResult<void> save_config(const AppConfig& config) {
  auto path = config_file_path();
  if (!path) return std::unexpected(std::move(path.error()));
  if (auto created = create_dir_all(path->parent_path()); !created) {
    return std::unexpected(CoreError::io(std::move(created.error())));
  }
  if (auto written = write_whole_file(*path, app_config_to_pretty_json(config)); !written) {
    return std::unexpected(CoreError::io(std::move(written.error())));
  }
  return {};
}

}  // namespace tq::api
