#pragma once
// The default configuration as the console writes it: one text that the tests of the file layout,
// of the compact reply and of the commands all compare against.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tq_test {

// "config.json" for the default record with the given interface language (the one default that
// follows the system).
inline std::string default_config_file(std::string_view ui_language) {
  return std::string(
             "{\n"
             "  \"mode\": \"Both\",\n"
             "  \"hotkey\": \"Pause\",\n"
             "  \"pause_hotkey\": \"Ctrl+Shift+P\",\n"
             "  \"undo_hotkey\": \"Shift+Pause\",\n"
             "  \"confidence_threshold\": 0.1,\n"
             "  \"exclusion_list\": [],\n"
             "  \"hebrew_layout\": \"Si1452Classic\",\n"
             "  \"buffer_size\": 64,\n"
             "  \"dictionary_enabled\": true,\n"
             "  \"auto_switch_layout\": true,\n"
             "  \"translit_hotkey\": \"Ctrl+Alt+T\",\n"
             "  \"suggestion_hotkey\": \"Right\",\n"
             "  \"suggestion_toggle_hotkey\": \"Ctrl+Alt+S\",\n"
             "  \"suggestion_up_hotkey\": \"Up\",\n"
             "  \"suggestion_down_hotkey\": \"Down\",\n"
             "  \"accept_word_hotkey\": \"Ctrl+Insert\",\n"
             "  \"translit_languages\": [\n"
             "    \"Russian\",\n"
             "    \"Hebrew\"\n"
             "  ],\n"
             "  \"translit_phrase_mode\": false,\n"
             "  \"overlay_badge\": true,\n"
             "  \"suggestions_enabled\": true,\n"
             "  \"live_translit_enabled\": true,\n"
             "  \"suggestions_max_items\": 5,\n"
             "  \"ui_language\": \"") +
         std::string(ui_language) +
         "\",\n"
         "  \"smart_capitalize\": true,\n"
         "  \"fix_icaps\": true,\n"
         "  \"spellcheck_accepted_words\": [],\n"
         "  \"dictionary_picker_hotkey\": \"Ctrl+Alt+K\",\n"
         "  \"wordforms_picker_hotkey\": \"Ctrl+Alt+W\",\n"
         "  \"silent_start\": true,\n"
         "  \"trigger_settle_ms\": 15\n"
         "}";
}

// The same record as a value in the file's key order, to change a member of before comparing.
inline nlohmann::ordered_json default_config_value(std::string_view ui_language) {
  return nlohmann::ordered_json::parse(default_config_file(ui_language));
}

// The compact text of the same record, as a command replies with it.
inline std::string default_config_json(std::string_view ui_language) {
  return default_config_value(ui_language).dump();
}

}  // namespace tq_test
