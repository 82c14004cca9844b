/*
 * Builds the configuration record's defaults, its JSON reading and writing, and the interface
 * language picked from the system. Reading and writing go through the record codec from
 * record_schemas.hpp, which also supplies the enumerations' names and the defaults for fields left
 * out of make_default. default_ui_language asks the platform for the user's language id and maps
 * it through ui_languages.
 */
#include "tq/api/app_config.hpp"

#include "record_schemas.hpp"
#include "tq/api/ui_languages.hpp"
#include "tq/platform/ui_language.hpp"

namespace tq::api {

// Only the low ten bits of the id are compared with each entry's primary_language_id, so an id
// whose low bits are 0x19 gives Russian whatever its upper bits hold. An id that matches no entry
// falls back to English.
UiLang ui_language_for_id(std::uint16_t language_id) {
  for (const UiLanguage& language : ui_languages) {
    if (language.primary_language_id == (language_id & 0x3FF)) return language.value;
  }
  return UiLang::English;
}

UiLang default_ui_language() { return ui_language_for_id(platform::user_default_ui_language()); }

std::string default_pause_hotkey() { return "Ctrl+Shift+P"; }
std::string default_undo_hotkey() { return "Shift+Pause"; }
std::string default_translit_hotkey() { return "Ctrl+Alt+T"; }
std::string default_suggestion_hotkey() { return "Right"; }
std::string default_suggestion_toggle_hotkey() { return "Ctrl+Alt+S"; }
std::string default_suggestion_up_hotkey() { return "Up"; }
std::string default_suggestion_down_hotkey() { return "Down"; }
std::string default_accept_word_hotkey() { return "Ctrl+Insert"; }
std::string default_dictionary_picker_hotkey() { return "Ctrl+Alt+K"; }
std::string default_wordforms_picker_hotkey() { return "Ctrl+Alt+W"; }
std::vector<Lang> default_translit_languages() { return {Lang::Russian, Lang::Hebrew}; }

// Each name is the one the codec writes into and reads from the JSON, so the two always agree.
std::string_view variant_name(SwitchMode value) { return json::Codec<SwitchMode>::name_of(value); }
std::string_view variant_name(HebrewLayoutVariant value) { return json::Codec<HebrewLayoutVariant>::name_of(value); }
std::string_view variant_name(Lang value) { return json::Codec<Lang>::name_of(value); }
std::string_view variant_name(UiLang value) { return json::Codec<UiLang>::name_of(value); }

AppConfig AppConfig::make_default() {
  // The required fields' values here; every other field's default is the schema's, which a reader
  // also fills an absent key with.
  AppConfig c;
  c.mode = SwitchMode::Both;
  c.hotkey = "Pause";
  c.confidence_threshold = 0.1F;
  c.hebrew_layout = HebrewLayoutVariant::Si1452Classic;
  c.buffer_size = 64;
  json::Codec<AppConfig>::fill_defaults(c);
  return c;
}

std::expected<AppConfig, std::string> AppConfig::from_json(json::Value value) {
  return json::decode_value<AppConfig>(value);
}

// Compact layout is for replies; the pretty layout below is the one used for the file.
std::string AppConfig::to_json() const { return *json::encode(*this, json::Writer::Layout::Compact); }

std::expected<AppConfig, std::string> parse_app_config_text(std::string_view text, json::Utf8Text utf8) {
  return json::parse_text<AppConfig>(text, utf8);
}

std::string app_config_to_pretty_json(const AppConfig& config) {
  return *json::encode(config, json::Writer::Layout::Pretty);
}

}  // namespace tq::api
