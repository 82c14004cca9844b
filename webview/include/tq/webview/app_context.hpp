#pragma once
// The application's built-in description, handed to the builder's run.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tq/webview/asset_table.hpp"

namespace tq::webview {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // empty when none
  std::string build;        // empty when none

  // "MAJOR.MINOR.PATCH[-pre][+build]", numbers without leading zeros.
  [[nodiscard]] static std::expected<SemVer, std::string> parse(std::string_view text);
  friend bool operator==(const SemVer&, const SemVer&) = default;
};

// One window; unset sizes mean no limit, an unset position lets the system place the window.
struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";  // relative to the app's own origin
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool zoom_hotkeys_enabled = false;
  bool devtools = false;
};

struct SecuritySettings {
  std::optional<std::string> csp;        // none: responses carry no Content-Security-Policy
  std::vector<std::string> capabilities;  // this layer has no built-in plugin commands to grant
};

struct RgbaIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

struct AppContext {
  std::string product_name;
  std::string version_text;
  SemVer version;
  std::string identifier;  // reverse-domain application id
  std::string package_name;
  std::string description;
  std::string authors;
  std::vector<WindowConfig> window_configs;
  SecuritySettings security;
  RgbaIcon default_window_icon;
  AssetTable assets;
};

}  // namespace tq::webview
