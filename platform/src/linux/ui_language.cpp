/*
 * Maps the message locale's language code to a Windows primary language identifier, English by
 * default.
 */
#include "tq/platform/ui_language.hpp"

#include <string>
#include <string_view>

#include "tq/platform/environment.hpp"

namespace tq::platform {
namespace {

// Primary language values only; the sublanguage bits stay zero.
constexpr std::uint16_t lang_english = 0x09;
constexpr std::uint16_t lang_german = 0x07;
constexpr std::uint16_t lang_hebrew = 0x0D;
constexpr std::uint16_t lang_russian = 0x19;

// The locale the user's messages are shown in: the first non-empty of these, as glibc does.
std::string message_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = environment_variable(name); value && !value->empty()) return *std::move(value);
  }
  return {};
}

}  // namespace

std::uint16_t user_default_ui_language() {
  const std::string locale_name = message_locale();
  const std::string_view locale = locale_name;
  // The language is the part before any territory, codeset or modifier: "de_DE.UTF-8" gives "de";
  // an empty locale gives "", and so English.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language == "de") return lang_german;
  if (language == "he" || language == "iw") return lang_hebrew;
  if (language == "ru") return lang_russian;
  return lang_english;
}

}  // namespace tq::platform
