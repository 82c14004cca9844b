#pragma once
// The console's built-in description of itself: identity, the one window, security, icon, assets.
#include <expected>
#include <string>
#include <string_view>

#include "tq/webview/app_context.hpp"

namespace tq::pro {

inline constexpr std::string_view console_version = "0.4.1";

// Moves `assets` into the context; fails only when a built-in constant does not parse.
[[nodiscard]] std::expected<tq::webview::AppContext, std::string> build_app_context(tq::webview::AssetTable assets);

}  // namespace tq::pro
