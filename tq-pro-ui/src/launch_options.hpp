#pragma once
// The two start-up switches that choose the page's first tab and focus target.
#include <optional>
#include <string>
#include <vector>

namespace tq::pro {

// Each present value is trimmed, lower-cased and never empty; read-only once built.
struct LaunchOptions {
  std::optional<std::string> initial_tab;
  std::optional<std::string> initial_focus;

  friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};

// Scans the arguments after the first (the program) for "--tab=" and "--focus="; everything else
// is ignored, and so is an argument that is not valid UTF-8 text.
[[nodiscard]] LaunchOptions scan_launch_options(const std::vector<std::string>& arguments);

// {"initial_tab":...,"initial_focus":...}: compact, a string or null each.
[[nodiscard]] std::string launch_options_to_json(const LaunchOptions& options);

}  // namespace tq::pro
