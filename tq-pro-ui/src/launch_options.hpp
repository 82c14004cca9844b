#pragma once
// The two start-up switches that choose the page's first tab and focus target.
#include <optional>
#include <string>

namespace tq::pro {

// Each present value is trimmed, lower-cased and never empty; read-only once built.
struct LaunchOptions {
  std::optional<std::string> initial_tab;
  std::optional<std::string> initial_focus;

  friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};

// Scans argv[1..argc) for "--tab=" and "--focus="; everything else is ignored.
[[nodiscard]] LaunchOptions scan_launch_options(int argc, char** argv);

// {"initial_tab":...,"initial_focus":...}: compact, a string or null each.
[[nodiscard]] std::string launch_options_to_json(const LaunchOptions& options);

}  // namespace tq::pro
