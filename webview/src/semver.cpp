/*
 * Parses version text into SemVer: build metadata is split off at the first '+', then pre-release
 * at the first '-' of what remains, and each suffix is checked as dot-separated identifiers. The
 * three numbers are then read with std::from_chars, which refuses signs, values beyond 64 bits and
 * trailing characters.
 */
#include <charconv>

#include "tq/webview/app_context.hpp"

namespace tq::webview {
namespace {

bool is_ident_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Empty identifiers fail, so for "a..b" the second dot arrives with i equal to start. Running i up
// to size() lets the end of the text close the last identifier the way a dot would.
bool valid_identifiers(std::string_view s) {
  if (s.empty()) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '.') {
      if (i == start) return false;
      start = i + 1;
    } else if (!is_ident_char(s[i])) {
      return false;
    }
  }
  return true;
}

std::expected<std::uint64_t, std::string> number(std::string_view s, std::string_view what) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
    return std::unexpected("invalid " + std::string(what) + " version number");
  }
  // This is checked after the conversion, so "0" passes while "00" and "01" fail.
  if (s.size() > 1 && s[0] == '0') return std::unexpected("leading zero in " + std::string(what) + " version");
  return v;
}

}  // namespace

std::expected<SemVer, std::string> SemVer::parse(std::string_view text) {
  SemVer v;
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    v.build = text.substr(plus + 1);
    if (!valid_identifiers(v.build)) return std::unexpected("invalid build metadata");
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre_release = text.substr(dash + 1);
    if (!valid_identifiers(v.pre_release)) return std::unexpected("invalid pre-release");
    text = text.substr(0, dash);
  }
  const auto d1 = text.find('.');
  const auto d2 = d1 == std::string_view::npos ? d1 : text.find('.', d1 + 1);
  if (d2 == std::string_view::npos) return std::unexpected("expected MAJOR.MINOR.PATCH");
  auto major = number(text.substr(0, d1), "major");
  auto minor = number(text.substr(d1 + 1, d2 - d1 - 1), "minor");
  auto patch = number(text.substr(d2 + 1), "patch");
  if (!major) return std::unexpected(major.error());
  if (!minor) return std::unexpected(minor.error());
  if (!patch) return std::unexpected(patch.error());
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

}  // namespace tq::webview
