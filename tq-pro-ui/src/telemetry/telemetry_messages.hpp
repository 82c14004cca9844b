#pragma once
// The two usage messages and their compact JSON bodies.
#include <string>

namespace tq::pro {

struct InstallPing {
  std::string install_id;
  std::string version;
  std::string os;
  std::string locale;
  std::string channel;
};

struct Heartbeat {
  std::string install_id;
  std::string version;
};

// The system and processor architecture this program was built for, e.g. "linux x86_64".
[[nodiscard]] std::string build_os_text();

// LANG, else LC_ALL, each only when set to valid UTF-8 (an empty value counts); else "unknown".
[[nodiscard]] std::string locale_tag();

[[nodiscard]] InstallPing make_install_ping(std::string install_id, std::string version);

// Compact JSON, members in field order, every value a JSON string.
[[nodiscard]] std::string install_ping_to_json(const InstallPing& ping);
[[nodiscard]] std::string heartbeat_to_json(const Heartbeat& beat);

}  // namespace tq::pro
