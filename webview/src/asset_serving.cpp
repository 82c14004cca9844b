/*
 * Maps a request path to an asset key and fetches that asset's bytes and content type from the
 * AssetTable. serve_asset runs asset_key_for, then the table lookup, then content_type_for on the
 * decoded key.
 */
#include "asset_serving.hpp"

#include <utility>

namespace tq::webview {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every "%XX" becomes its byte; a "%" without two hex digits after it, or a NUL byte, is no path.
std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // At least three characters must remain from the '%', so a path ending in '%4' has only two
    // and is refused.
    if (text.size() - i < 3) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two hex digits make one byte, e.g. '%41' gives 4 × 16 + 1 = 65.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> asset_key_for(std::string_view request_path) {
  auto decoded = percent_decode(request_path);
  if (!decoded) return std::nullopt;
  std::string key = std::move(*decoded);
  // Only one trailing slash goes: '/docs/' becomes '/docs', and '/' becomes empty, which then maps
  // to '/index.html'.
  if (!key.empty() && key.back() == '/') key.pop_back();
  if (key.empty()) return std::string("/index.html");
  return key;
}

std::string content_type_for(std::string_view path) {
  // The extension runs from the last dot anywhere in the path, so '/a.d/file' gets '.d/file' and
  // falls to octet-stream.
  const auto dot = path.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
  if (ext == ".html") return "text/html";
  if (ext == ".css") return "text/css";
  if (ext == ".js") return "text/javascript";
  return "application/octet-stream";
}

std::optional<AssetResponse> serve_asset(const AssetTable& table, std::string_view request_path) {
  const auto key = asset_key_for(request_path);
  if (!key) return std::nullopt;
  auto body = table.get(*key);
  if (!body) return std::nullopt;
  return AssetResponse{std::move(*body), content_type_for(*key)};
}

}  // namespace tq::webview
