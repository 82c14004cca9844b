#pragma once
// The whole answer of the app's own scheme to one request, in plain types a backend copies into
// its own response.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tq/webview/app_context.hpp"

namespace tq::webview {

struct SchemeResponse {
  int status = 0;
  std::string reason;  // the status line's text
  std::string content_type;
  // Headers the page's own fetches see; a response without any leaves the web view's defaults.
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// 200 with the asset and its type (as a header too, and the context's Content-Security-Policy
// when it sets one) for a path the table holds under the app's own origin; else an empty 404.
[[nodiscard]] SchemeResponse respond_to_asset_request(const AssetTable& assets, const SecuritySettings& security,
                                                      std::string_view uri, std::string_view path);

}  // namespace tq::webview
