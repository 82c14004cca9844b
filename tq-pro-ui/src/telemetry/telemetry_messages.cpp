/*
 * Builds the two telemetry message bodies as compact JSON text. The operating system and
 * architecture names are fixed at compile time, and an unsupported target stops the build.
 * make_install_ping fills the install record from those names, the locale environment and a fixed
 * "beta" channel. Each *_to_json call then writes its members in a fixed order through
 * append_member, which quotes every value as a JSON string.
 */
#include "telemetry/telemetry_messages.hpp"

#include "telemetry/telemetry_text.hpp"
#include "tq/api/json/writer.hpp"

namespace tq::pro {
namespace {

#if defined(_WIN32)
constexpr const char* build_os = "windows";
#elif defined(__linux__)
constexpr const char* build_os = "linux";
#else
#error "no name for this operating system"
#endif

#if defined(__x86_64__)
constexpr const char* build_arch = "x86_64";
#elif defined(__aarch64__)
constexpr const char* build_arch = "aarch64";
#elif defined(__i386__)
constexpr const char* build_arch = "x86";
#elif defined(__arm__)
constexpr const char* build_arch = "arm";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr const char* build_arch = "riscv64";
#else
#error "no name for this processor architecture"
#endif

// Appends `"key":"value"` with standard JSON string escaping. The values are valid UTF-8 by
// construction (checked file text, checked environment values, constants).
void append_member(std::string& out, const char* key, const std::string& value) {
  // The opening brace alone has size 1, so only later members get a leading comma: "{" becomes
  // {"install_id":"a" and then {"install_id":"a","version":...
  if (out.size() > 1) out += ',';
  out += '"';
  out += key;
  out += "\":";
  api::json::append_quoted(out, value);
}

}  // namespace

// A single space joins the two names, e.g. "windows x86_64".
std::string build_os_text() { return std::string(build_os) + " " + build_arch; }

std::string locale_tag() {
  // LANG is checked first, so LC_ALL counts only when LANG is unset or not valid UTF-8. A set but
  // empty LANG returns "" rather than falling through.
  if (auto lang = unicode_env_var("LANG")) return *std::move(lang);
  if (auto all = unicode_env_var("LC_ALL")) return *std::move(all);
  return "unknown";
}

InstallPing make_install_ping(std::string install_id, std::string version) {
  return InstallPing{std::move(install_id), std::move(version), build_os_text(), locale_tag(), "beta"};
}

std::string install_ping_to_json(const InstallPing& ping) {
  std::string out = "{";
  append_member(out, "install_id", ping.install_id);
  append_member(out, "version", ping.version);
  append_member(out, "os", ping.os);
  append_member(out, "locale", ping.locale);
  append_member(out, "channel", ping.channel);
  out += '}';
  return out;
}

// The heartbeat carries only the identity and version, e.g. {"install_id":"…","version":"…"}.
std::string heartbeat_to_json(const Heartbeat& beat) {
  std::string out = "{";
  append_member(out, "install_id", beat.install_id);
  append_member(out, "version", beat.version);
  out += '}';
  return out;
}

}  // namespace tq::pro
