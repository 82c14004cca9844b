#pragma once
// Looking up a command's one argument in the page's payload, with the texts the page gets
// when it is missing or cannot be decoded.
#include <expected>
#include <string>
#include <string_view>

#include "tq/webview/invoke_request.hpp"

namespace tq::pro {

// "invalid args `KEY` for command `COMMAND`: DETAIL"
[[nodiscard]] std::string invalid_args_text(std::string_view command, std::string_view key,
                                            std::string_view detail);

// The value under key; otherwise the whole invalid-args text (missing key, raw-bytes payload).
[[nodiscard]] std::expected<api::json::Value, std::string> find_argument(
    const webview::InvokePayload& payload, std::string_view command, std::string_view key);

}  // namespace tq::pro
