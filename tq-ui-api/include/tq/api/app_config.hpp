#pragma once
// The runtime's configuration record, its enumerations and defaults, and its JSON forms:
// the "config.json" text (read with positions, written indented) and the compact command form.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "tq/api/json/utf8.hpp"

namespace tq::api::json {
class Value;
}

namespace tq::api {

enum class SwitchMode { Auto, Manual, Both };
enum class HebrewLayoutVariant { Si1452Classic, Si1452v2Arkan, PhoneticQwerty };
enum class Lang { English, Russian, Hebrew, German };
enum class UiLang { English, Russian, Hebrew, German };

// Field order is the JSON key order of every writer and the value order of the array form.
struct AppConfig {
  SwitchMode mode{};
  std::string hotkey;
  std::string pause_hotkey;
  std::string undo_hotkey;
  float confidence_threshold{};
  std::vector<std::string> exclusion_list;
  HebrewLayoutVariant hebrew_layout{};
  std::uint64_t buffer_size{};
  bool dictionary_enabled{};
  bool auto_switch_layout{};
  std::string translit_hotkey;
  std::string suggestion_hotkey;
  std::string suggestion_toggle_hotkey;
  std::string suggestion_up_hotkey;
  std::string suggestion_down_hotkey;
  std::string accept_word_hotkey;
  std::vector<Lang> translit_languages;
  bool translit_phrase_mode{};
  bool overlay_badge{};
  bool suggestions_enabled{};
  bool live_translit_enabled{};
  std::uint64_t suggestions_max_items{};
  UiLang ui_language{};
  bool smart_capitalize{};
  bool fix_icaps{};
  std::vector<std::string> spellcheck_accepted_words;
  std::string dictionary_picker_hotkey;
  std::string wordforms_picker_hotkey;
  bool silent_start{};
  std::uint32_t trigger_settle_ms{};

  // Every field at its default, the six required ones included; asks the system language once.
  [[nodiscard]] static AppConfig make_default();
  // Command-argument form: messages carry no position.
  [[nodiscard]] static std::expected<AppConfig, std::string> from_json(json::Value value);
  // Compact reply text.
  [[nodiscard]] std::string to_json() const;

  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// The interface language from the system's language id (its low ten bits, the primary language;
// see ui_languages.hpp); English for any other.
[[nodiscard]] UiLang ui_language_for_id(std::uint16_t language_id);
[[nodiscard]] UiLang default_ui_language();

[[nodiscard]] std::string default_pause_hotkey();
[[nodiscard]] std::string default_undo_hotkey();
[[nodiscard]] std::string default_translit_hotkey();
[[nodiscard]] std::string default_suggestion_hotkey();
[[nodiscard]] std::string default_suggestion_toggle_hotkey();
[[nodiscard]] std::string default_suggestion_up_hotkey();
[[nodiscard]] std::string default_suggestion_down_hotkey();
[[nodiscard]] std::string default_accept_word_hotkey();
[[nodiscard]] std::string default_dictionary_picker_hotkey();
[[nodiscard]] std::string default_wordforms_picker_hotkey();
[[nodiscard]] std::vector<Lang> default_translit_languages();

// The variant names as written in JSON.
[[nodiscard]] std::string_view variant_name(SwitchMode value);
[[nodiscard]] std::string_view variant_name(HebrewLayoutVariant value);
[[nodiscard]] std::string_view variant_name(Lang value);
[[nodiscard]] std::string_view variant_name(UiLang value);

// "config.json" text: the message ends with " at line L column C".
[[nodiscard]] std::expected<AppConfig, std::string> parse_app_config_text(
    std::string_view text, json::Utf8Text utf8 = json::Utf8Text::Unchecked);
// The file layout: two-space indent, keys in field order, no line feed at the end.
[[nodiscard]] std::string app_config_to_pretty_json(const AppConfig& config);

}  // namespace tq::api
