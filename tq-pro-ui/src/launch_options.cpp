#include "launch_options.hpp"

#include <cstdint>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "tq/api/json/utf8.hpp"
#include "tq/api/json/writer.hpp"

namespace tq::pro {
namespace {

constexpr std::string_view tab_prefix = "--tab=";
constexpr std::string_view focus_prefix = "--focus=";

bool is_white_space(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0; }

// Trimmed of Unicode White_Space at both ends, then lower-cased with the full default mapping
// (the root locale keeps it language-neutral; final sigma is handled by context).
std::string normalise_value(std::string_view raw) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(raw);
  std::int32_t begin = 0;
  std::int32_t end = text.length();
  while (begin < end && is_white_space(text.char32At(begin))) begin = text.moveIndex32(begin, 1);
  while (end > begin) {
    const std::int32_t previous = text.moveIndex32(end, -1);
    if (!is_white_space(text.char32At(previous))) break;
    end = previous;
  }
  icu::UnicodeString trimmed(text, begin, end - begin);
  trimmed.toLower(icu::Locale::getRoot());
  std::string out;
  trimmed.toUTF8String(out);
  return out;
}

// An empty result leaves an earlier value in place.
void take_value(std::string_view raw, std::optional<std::string>& field) {
  std::string value = normalise_value(raw);
  if (!value.empty()) field = std::move(value);
}

void append_optional_string(std::string& out, const std::optional<std::string>& value) {
  if (value) {
    api::json::append_quoted(out, *value);
  } else {
    out += "null";
  }
}

}  // namespace

LaunchOptions scan_launch_options(int argc, char** argv) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An argument that is not text can name no option.
    if (!api::json::is_valid_utf8(argument)) continue;
    if (argument.starts_with(tab_prefix)) {
      take_value(argument.substr(tab_prefix.size()), options.initial_tab);
    } else if (argument.starts_with(focus_prefix)) {
      take_value(argument.substr(focus_prefix.size()), options.initial_focus);
    }
  }
  return options;
}

std::string launch_options_to_json(const LaunchOptions& options) {
  std::string out = "{\"initial_tab\":";
  append_optional_string(out, options.initial_tab);
  out += ",\"initial_focus\":";
  append_optional_string(out, options.initial_focus);
  out += '}';
  return out;
}

}  // namespace tq::pro
