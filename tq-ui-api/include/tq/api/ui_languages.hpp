#pragma once
// The interface languages, in the order of UiLang. Everything else that names them is built from
// this list (the JSON names, the system-language mapping) or checked against it by a test (the
// system's locale codes, the front end's text tables).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tq/api/app_config.hpp"

namespace tq::api {

struct UiLanguage {
  UiLang value;
  std::string_view name;              // as written in "config.json"
  std::string_view code;              // the locale's language code, and the front end's table
  std::uint16_t primary_language_id;  // the low ten bits of the system's language id
};

inline constexpr std::array ui_languages{
    UiLanguage{UiLang::English, "English", "en", 0x09},
    UiLanguage{UiLang::Russian, "Russian", "ru", 0x19},
    UiLanguage{UiLang::Hebrew, "Hebrew", "he", 0x0D},
    UiLanguage{UiLang::German, "German", "de", 0x07},
};

// UiLang's values index the list, and English, the fallback, comes first.
consteval bool ui_languages_follow_the_enumeration() {
  for (std::size_t i = 0; i < ui_languages.size(); ++i) {
    if (ui_languages[i].value != static_cast<UiLang>(i)) return false;
  }
  return ui_languages.front().value == UiLang::English;
}
static_assert(ui_languages_follow_the_enumeration());

}  // namespace tq::api
