#pragma once
// What the app's own scheme answers for one request path; no GTK here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tq/webview/asset_table.hpp"

namespace tq::webview {

struct AssetResponse {
  std::vector<std::uint8_t> body;
  std::string content_type;
};

// Percent-decoded, one trailing "/" dropped, the empty path → "/index.html"; nothing when the
// escapes are malformed or decode to a NUL byte.
[[nodiscard]] std::optional<std::string> asset_key_for(std::string_view request_path);

// "text/html", "text/css", "text/javascript" by extension, else "application/octet-stream".
[[nodiscard]] std::string content_type_for(std::string_view path);

// Nothing means not found.
[[nodiscard]] std::optional<AssetResponse> serve_asset(const AssetTable& table, std::string_view request_path);

}  // namespace tq::webview
