/*
 * Checks the application context built from the embedded assets: product and version fields, an
 * empty security setup, exactly one main window with fixed sizes and flags, three assets including
 * /index.html, and a 16×16 RGBA default window icon.
 */
#include "app_context.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"

namespace {

TEST(AppContext, DescribesTheConsoleAndItsOneWindow) {
  auto built = tq::pro::build_app_context(tq::pro::embedded_asset_table());
  ASSERT_TRUE(built.has_value()) << built.error();
  const tq::webview::AppContext& ctx = *built;
  EXPECT_EQ(ctx.product_name, "Quorvel Pro");
  EXPECT_EQ(ctx.version_text, "0.4.1");
  EXPECT_EQ(ctx.version, (tq::webview::SemVer{0, 4, 1, "", ""}));
  EXPECT_EQ(ctx.package_name, "tq-pro-ui");
  EXPECT_EQ(ctx.authors, "");
  EXPECT_FALSE(ctx.identifier.empty());
  EXPECT_NE(ctx.description.find("Quorvel Pro"), std::string::npos);
  EXPECT_FALSE(ctx.security.csp.has_value());
  EXPECT_TRUE(ctx.security.capabilities.empty());

  ASSERT_EQ(ctx.window_configs.size(), 1u);
  const auto& w = ctx.window_configs[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Quorvel Pro");
  EXPECT_EQ(w.width, 1440);
  EXPECT_EQ(w.height, 940);
  EXPECT_EQ(w.min_width, 1100);
  EXPECT_EQ(w.min_height, 760);
  // None of the optional size limits or positions is set, and centring is off.
  EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y || w.center);
  EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable && w.visible && w.decorations);
  EXPECT_FALSE(w.zoom_hotkeys_enabled);

  // Three assets are embedded; only /index.html is looked up by path.
  EXPECT_EQ(ctx.assets.entries().size(), 3u);
  EXPECT_TRUE(ctx.assets.get("/index.html").has_value());
}

TEST(AppContext, WindowIconIsA16PixelRgbaImageWithVisibleArtwork) {
  // An empty asset table still yields a context with this icon, so the icon does not depend on the
  // assets.
  auto ctx = tq::pro::build_app_context({});
  ASSERT_TRUE(ctx.has_value());
  const auto& icon = ctx->default_window_icon;
  EXPECT_EQ(icon.width, 16u);
  EXPECT_EQ(icon.height, 16u);
  // 16 × 16 pixels × 4 bytes = 1024.
  ASSERT_EQ(icon.rgba.size(), 1024u);
  // The corners of the rounded tile are transparent, its centre is opaque.
  EXPECT_EQ(icon.rgba[3], 0);
  // Pixel (8, 8) starts at (8 × 16 + 8) × 4 = 544, so its alpha is byte 547.
  EXPECT_EQ(icon.rgba[(8 * 16 + 8) * 4 + 3], 255);
}

}  // namespace
