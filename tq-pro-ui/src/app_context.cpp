/*
 * Builds the console's application context from built-in constants: it parses the version,
 * describes the single main window, leaves security empty, and attaches the 16-pixel icon and the
 * given asset table.
 */
#include "app_context.hpp"

#include <array>
#include <cstdint>

namespace tq::pro {

// The 16-pixel image of the console's icon, decoded at build time.
extern const std::array<std::uint8_t, 1024> window_icon_rgba;

std::expected<tq::webview::AppContext, std::string> build_app_context(tq::webview::AssetTable assets) {
  auto version = tq::webview::SemVer::parse(console_version);
  // A version that fails SemVer parsing is the only failure; the message quotes the string and the
  // parser's reason.
  if (!version) return std::unexpected("invalid built-in version \"" + std::string(console_version) + "\": " + version.error());

  tq::webview::WindowConfig window;
  window.label = "main";
  window.url = "index.html";
  window.title = "Quorvel Pro";
  window.width = 1440;
  window.height = 940;
  window.min_width = 1100;
  window.min_height = 760;

  tq::webview::AppContext ctx;
  ctx.product_name = "Quorvel Pro";
  ctx.version_text = std::string(console_version);
  ctx.version = std::move(*version);
  ctx.identifier = "com.quorvel.pro";
  ctx.package_name = "tq-pro-ui";
  ctx.description = "Quorvel Pro: the desktop shell of the Quorvel keyboard-layout runtime";
  ctx.authors = "";
  ctx.window_configs.push_back(std::move(window));
  ctx.security = {};  // no content security policy, no capabilities
  // 1024 bytes are 16 × 16 pixels of 4 RGBA bytes each.
  ctx.default_window_icon = {16, 16, {window_icon_rgba.begin(), window_icon_rgba.end()}};
  ctx.assets = assets;
  return ctx;
}

}  // namespace tq::pro
