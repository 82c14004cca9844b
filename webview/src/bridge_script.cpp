#include "bridge_script.hpp"

#include <algorithm>

#include "tq/platform/uuid.hpp"

namespace tq::webview {

std::string new_bridge_key() {
  // A version-4 UUID holds 122 random bits from the system's generator.
  std::string key = platform::random_uuid_v4();
  key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
  return key;
}

std::string bridge_script(std::string_view key, std::string_view post_call) {
  std::string script = bridge_script_template;
  // The key (hexadecimal digits) goes in first: nothing in it can be taken for the other mark.
  const auto put = [&script](std::string_view mark, std::string_view text) {
    script.replace(script.find(mark), mark.size(), text);
  };
  put("@KEY@", key);
  put("@POST@", post_call);
  return script;
}

std::optional<std::string_view> message_after_key(std::string_view text, std::string_view key) {
  if (key.empty() || !text.starts_with(key)) return std::nullopt;
  return text.substr(key.size());
}

}  // namespace tq::webview
