#include "launch_options.hpp"

#include <string_view>

#include "tq/api/json/utf8.hpp"
#include "tq/api/json/writer.hpp"
#include "unicode_text.hpp"

namespace tq::pro {
namespace {

constexpr std::string_view tab_prefix = "--tab=";
constexpr std::string_view focus_prefix = "--focus=";

// The value trimmed of White_Space at both ends, then lower-cased; an empty result leaves an
// earlier value in place.
void take_value(std::string_view raw, std::optional<std::string>& field) {
  std::string value = lower_case(trim_white_space(raw));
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

LaunchOptions scan_launch_options(const std::vector<std::string>& arguments) {
  LaunchOptions options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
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
