#pragma once
// What the host does with one message the page posts, whatever web view carried it: the key and
// origin check, the parse, the handler's call and the framework's own rejections. A backend only
// turns its message and reply types into these plain ones.
#include <string>
#include <string_view>

#include "tq/webview/invoke_request.hpp"

namespace tq::webview {

class IpcDispatcher {
 public:
  // `key` is the launch's bridge key, the one built into the bridge script.
  IpcDispatcher(InvokeHandler handler, std::string key);

  [[nodiscard]] const std::string& key() const { return key_; }

  // One posted message: `page_uri` is the address of the page the view shows (empty when it shows
  // none), `text` the message (empty when it is not a string). Every message is answered once
  // through `responder`: by the handler, or with the host's own rejection text.
  void dispatch(std::string_view page_uri, std::string_view text, const InvokeResponder& responder) const;

 private:
  InvokeHandler handler_;
  std::string key_;
};

}  // namespace tq::webview
