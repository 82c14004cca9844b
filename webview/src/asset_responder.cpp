/*
 * Turns one request on the app's own scheme into a SchemeResponse: only a URI under the app origin
 * whose path serve_asset finds gets a 200 with the asset and its headers, and everything else gets
 * an empty 404.
 */
#include "asset_responder.hpp"

#include "asset_serving.hpp"
#include "ipc_message.hpp"

namespace tq::webview {

SchemeResponse respond_to_asset_request(const AssetTable& assets, const SecuritySettings& security,
                                        std::string_view uri, std::string_view path) {
  auto found = is_app_origin(uri) ? serve_asset(assets, path) : std::nullopt;
  if (!found) return SchemeResponse{404, "Not Found", "text/plain", {}, {}};
  // The page's own fetches see the type only as a header.
  SchemeResponse response{200, "OK", found->content_type, {{"Content-Type", found->content_type}}, std::move(found->body)};
  if (security.csp) response.headers.emplace_back("Content-Security-Policy", *security.csp);
  return response;
}

}  // namespace tq::webview
