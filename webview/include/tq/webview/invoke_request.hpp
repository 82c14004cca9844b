#pragma once
// One IPC request from the page, as the web-view layer hands it to the application's handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tq/api/json/value.hpp"

namespace tq::webview {

// The page's arguments: normally a JSON value; an ArrayBuffer or typed array arrives as raw bytes.
using RawBytes = std::vector<std::uint8_t>;
using InvokePayload = std::variant<api::json::Document, RawBytes>;

// What the page receives: a resolved value (JSON text) or a rejection (a plain string).
struct InvokeReply {
  bool ok = false;
  std::string body;
};

// Answers one request once; later answers are ignored.
class InvokeResponder {
 public:
  using Sink = std::function<void(InvokeReply)>;

  explicit InvokeResponder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

  void resolve(std::string json_text) const { answer({true, std::move(json_text)}); }
  void reject(std::string error) const { answer({false, std::move(error)}); }
  [[nodiscard]] bool answered() const { return state_->answered; }

 private:
  struct State {
    explicit State(Sink s) : sink(std::move(s)) {}
    Sink sink;
    bool answered = false;
  };
  void answer(InvokeReply reply) const {
    if (state_->answered) return;
    state_->answered = true;
    if (state_->sink) state_->sink(std::move(reply));
  }
  std::shared_ptr<State> state_;
};

struct InvokeRequest {
  std::string name;
  InvokePayload payload;
  InvokeResponder responder;
};

// Returns true when it recognised the command (the request has been answered), false to leave
// it to the web-view layer, which then rejects it with "Command NAME not found".
using InvokeHandler = std::function<bool(InvokeRequest)>;

}  // namespace tq::webview
