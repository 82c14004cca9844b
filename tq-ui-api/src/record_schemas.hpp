/*
 * Declares, for the JSON record layer, the text of each enumeration variant and the name and field
 * table of each shared record. Each field entry pairs a JSON key with a member pointer and is
 * marked required, optional, or defaulted together with a function that supplies the value.
 * Everything here is a compile-time constant, so no table is built at run time.
 */
#pragma once
// The field tables of every shared record and the variant names of every enumeration. Field order
// is declaration order: the key order of every writer and the value order of the array forms.
#include <array>
#include <string_view>
#include <tuple>

#include "dict_entry_codec.hpp"
#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/json/record.hpp"
#include "tq/api/runtime_records.hpp"
#include "tq/api/ui_languages.hpp"

namespace tq::api::json {

// Each string is a variant's JSON text, so editing one changes both what is written and what is
// accepted.
template <>
struct EnumNames<SwitchMode> {
  static constexpr std::array<std::string_view, 3> names{"Auto", "Manual", "Both"};
};
template <>
struct EnumNames<HebrewLayoutVariant> {
  static constexpr std::array<std::string_view, 3> names{"Si1452Classic", "Si1452v2Arkan", "PhoneticQwerty"};
};
template <>
struct EnumNames<Lang> {
  static constexpr std::array<std::string_view, 4> names{"English", "Russian", "Hebrew", "German"};
};
template <>
struct EnumNames<UiLang> {
  // Built at compile time from ui_languages, with one name per entry in the same order, and the
  // array size follows that table. Adding a language there therefore needs no change here.
  static constexpr auto names = [] {
    std::array<std::string_view, ui_languages.size()> list{};
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = ui_languages[i].name;
    return list;
  }();
};
template <>
struct EnumNames<RuntimeCommandKind> {
  static constexpr std::array<std::string_view, 5> names{"Pause", "Resume", "TogglePause", "ReloadConfig", "Quit"};
};

namespace defaults {
// These are functions rather than constants because each defaulted field takes a function as the
// source of its default value.
inline bool yes() { return true; }
inline bool no() { return false; }
// The default suggestion count is 5 and the default settle time is 15, in milliseconds by the
// field's name.
inline std::uint64_t suggestions_max_items() { return 5; }
inline std::uint32_t trigger_settle_ms() { return 15; }
// An empty list, which is the default for spellcheck_accepted_words.
inline std::vector<std::string> no_words() { return {}; }
}  // namespace defaults

template <>
struct Schema<AppConfig> {
  static constexpr std::string_view name = "AppConfig";
  // The first eight entries hold every required field: mode, hotkey, confidence_threshold,
  // exclusion_list, hebrew_layout and buffer_size. Every later entry is defaulted. Field order is
  // also key order and array value order, so a new field belongs at the end; placed anywhere else,
  // it shifts every later position in the array form.
  static constexpr auto fields = std::tuple{
      required("mode", &AppConfig::mode),
      required("hotkey", &AppConfig::hotkey),
      defaulted("pause_hotkey", &AppConfig::pause_hotkey, default_pause_hotkey),
      defaulted("undo_hotkey", &AppConfig::undo_hotkey, default_undo_hotkey),
      required("confidence_threshold", &AppConfig::confidence_threshold),
      required("exclusion_list", &AppConfig::exclusion_list),
      required("hebrew_layout", &AppConfig::hebrew_layout),
      required("buffer_size", &AppConfig::buffer_size),
      defaulted("dictionary_enabled", &AppConfig::dictionary_enabled, defaults::yes),
      defaulted("auto_switch_layout", &AppConfig::auto_switch_layout, defaults::yes),
      defaulted("translit_hotkey", &AppConfig::translit_hotkey, default_translit_hotkey),
      defaulted("suggestion_hotkey", &AppConfig::suggestion_hotkey, default_suggestion_hotkey),
      defaulted("suggestion_toggle_hotkey", &AppConfig::suggestion_toggle_hotkey, default_suggestion_toggle_hotkey),
      defaulted("suggestion_up_hotkey", &AppConfig::suggestion_up_hotkey, default_suggestion_up_hotkey),
      defaulted("suggestion_down_hotkey", &AppConfig::suggestion_down_hotkey, default_suggestion_down_hotkey),
      defaulted("accept_word_hotkey", &AppConfig::accept_word_hotkey, default_accept_word_hotkey),
      defaulted("translit_languages", &AppConfig::translit_languages, default_translit_languages),
      defaulted("translit_phrase_mode", &AppConfig::translit_phrase_mode, defaults::no),
      defaulted("overlay_badge", &AppConfig::overlay_badge, defaults::yes),
      defaulted("suggestions_enabled", &AppConfig::suggestions_enabled, defaults::yes),
      defaulted("live_translit_enabled", &AppConfig::live_translit_enabled, defaults::yes),
      defaulted("suggestions_max_items", &AppConfig::suggestions_max_items, defaults::suggestions_max_items),
      defaulted("ui_language", &AppConfig::ui_language, default_ui_language),
      defaulted("smart_capitalize", &AppConfig::smart_capitalize, defaults::yes),
      defaulted("fix_icaps", &AppConfig::fix_icaps, defaults::yes),
      defaulted("spellcheck_accepted_words", &AppConfig::spellcheck_accepted_words, defaults::no_words),
      defaulted("dictionary_picker_hotkey", &AppConfig::dictionary_picker_hotkey, default_dictionary_picker_hotkey),
      defaulted("wordforms_picker_hotkey", &AppConfig::wordforms_picker_hotkey, default_wordforms_picker_hotkey),
      defaulted("silent_start", &AppConfig::silent_start, defaults::yes),
      defaulted("trigger_settle_ms", &AppConfig::trigger_settle_ms, defaults::trigger_settle_ms),
  };
};

template <>
struct Schema<UserDictFile> {
  static constexpr std::string_view name = "UserDictFile";
  static constexpr auto fields = std::tuple{
      required("entries", &UserDictFile::entries),
      required("excluded", &UserDictFile::excluded),
  };
};

template <>
struct Schema<RuntimeStatus> {
  static constexpr std::string_view name = "RuntimeStatus";
  // mode and process_id are optional, which matches default_runtime_status leaving both empty.
  // is_running, is_paused, backend and updated_at_unix_ms must be present.
  static constexpr auto fields = std::tuple{
      required("is_running", &RuntimeStatus::is_running),
      required("is_paused", &RuntimeStatus::is_paused),
      optional("mode", &RuntimeStatus::mode),
      required("backend", &RuntimeStatus::backend),
      optional("process_id", &RuntimeStatus::process_id),
      required("updated_at_unix_ms", &RuntimeStatus::updated_at_unix_ms),
  };
};

template <>
struct Schema<RuntimeCommand> {
  static constexpr std::string_view name = "RuntimeCommand";
  // kind takes its text from the RuntimeCommandKind names above, so a Quit request carries the
  // text Quit.
  static constexpr auto fields = std::tuple{
      required("kind", &RuntimeCommand::kind),
      required("requested_at_unix_ms", &RuntimeCommand::requested_at_unix_ms),
  };
};

template <>
struct Schema<RuntimeInfo> {
  static constexpr std::string_view name = "RuntimeInfo";
  // All eight fields are required and are filled by collect_runtime_info: four paths, the OS name,
  // the executable folder and two presence flags.
  static constexpr auto fields = std::tuple{
      required("current_os", &RuntimeInfo::current_os),
      required("executable_dir", &RuntimeInfo::executable_dir),
      required("config_path", &RuntimeInfo::config_path),
      required("user_dictionary_path", &RuntimeInfo::user_dictionary_path),
      required("model_path", &RuntimeInfo::model_path),
      required("charmap_path", &RuntimeInfo::charmap_path),
      required("model_present", &RuntimeInfo::model_present),
      required("charmap_present", &RuntimeInfo::charmap_present),
  };
};

template <>
struct Schema<BootstrapState> {
  static constexpr std::string_view name = "BootstrapState";
  // Gathers the config, the user dictionary and the runtime info under one record, and each of the
  // three is required.
  static constexpr auto fields = std::tuple{
      required("config", &BootstrapState::config),
      required("user_dictionary", &BootstrapState::user_dictionary),
      required("runtime", &BootstrapState::runtime),
  };
};

}  // namespace tq::api::json
