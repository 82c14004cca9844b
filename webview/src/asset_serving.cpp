#include "asset_serving.hpp"

#include <glib.h>

namespace tq::webview {

std::optional<std::string> asset_key_for(std::string_view request_path) {
  const std::string raw(request_path);
  char* decoded = g_uri_unescape_segment(raw.data(), raw.data() + raw.size(), nullptr);
  if (decoded == nullptr) return std::nullopt;
  std::string key(decoded);
  g_free(decoded);
  if (!key.empty() && key.back() == '/') key.pop_back();
  if (key.empty()) return std::string("/index.html");
  return key;
}

std::string content_type_for(std::string_view path) {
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
