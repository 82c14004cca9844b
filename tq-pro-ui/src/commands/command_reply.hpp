#pragma once
// Turning an operation's result into the page's answer, and the one adapter that serves every
// command without arguments.
#include <concepts>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "commands/command_args.hpp"
#include "commands/command_handler.hpp"
#include "telemetry/telemetry_state.hpp"
#include "tq/api/core_error.hpp"

namespace tq::pro {

// The text the page receives for each kind of failure.
inline std::string error_text(const api::CoreError& error) { return error.to_string(); }
inline std::string error_text(const TelemetryError& error) { return error.text; }
inline std::string error_text(const std::string& message) { return message; }

inline void resolve_encoded(const webview::InvokeResponder& responder, std::string json) {
  responder.resolve(std::move(json));
}
// An encoder that can fail does so only for a path that is not valid Unicode.
inline void resolve_encoded(const webview::InvokeResponder& responder,
                            std::expected<std::string, std::string> json) {
  if (json) {
    responder.resolve(std::move(*json));
  } else {
    responder.reject("JSON error: " + json.error());
  }
}

// For operations that answer null on success.
struct NoValue {};

template <typename T>
struct is_expected : std::false_type {};
template <typename T, typename E>
struct is_expected<std::expected<T, E>> : std::true_type {};

// Answers with the encoded value, or with the failure's text.
template <auto Encode, typename Result>
void answer_result(const webview::InvokeResponder& responder, const Result& result) {
  if constexpr (is_expected<Result>::value) {
    if (!result) {
      responder.reject(error_text(result.error()));
    } else if constexpr (std::is_void_v<typename Result::value_type>) {
      responder.resolve("null");
    } else {
      resolve_encoded(responder, std::invoke(Encode, *result));
    }
  } else {
    resolve_encoded(responder, std::invoke(Encode, result));
  }
}

// A command that takes no argument ignores whatever the page sent. Operation takes nothing, or
// the launch options (the one piece of managed state).
template <auto Operation, auto Encode = NoValue{}>
void run_without_args(const webview::InvokeRequest& request, const LaunchOptions& options) {
  if constexpr (std::invocable<decltype(Operation), const LaunchOptions&>) {
    answer_result<Encode>(request.responder, Operation(options));
  } else {
    answer_result<Encode>(request.responder, Operation());
  }
}

// A command with one argument: it is looked up under key and decoded first; a failure there is
// the answer and the operation does not run.
template <auto Decode, auto Operation, auto Encode = NoValue{}>
void run_with_argument(const webview::InvokeRequest& request, std::string_view command, std::string_view key) {
  const auto argument = find_argument(request.payload, command, key);
  if (!argument) {
    request.responder.reject(argument.error());
    return;
  }
  const auto value = std::invoke(Decode, *argument);
  if (!value) {
    request.responder.reject(invalid_args_text(command, key, value.error()));
    return;
  }
  answer_result<Encode>(request.responder, std::invoke(Operation, *value));
}

}  // namespace tq::pro
