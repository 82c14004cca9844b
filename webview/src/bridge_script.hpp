#pragma once
// Injected at document start into the top frame: the page's one IPC entry point,
// window.__TQ_IPC__.invoke(name, args = {}, options) -> Promise. It resolves with the parsed
// JSON result and rejects with the host's error text as a plain string (the backend's post call
// rejects with an Error whose message is that text).
//
// The host's message handler itself can be reached from every frame of the page, sandboxed ones
// included, and the host cannot tell which frame posted. So each launch makes a random key that
// only the bridge knows (it lives in the bridge's closure, never on window) and puts in front of
// every message; a message without it did not come from the top frame's bridge.
#include <optional>
#include <string>
#include <string_view>

namespace tq::webview {

// A fresh key for one launch: 32 random hexadecimal digits.
[[nodiscard]] std::string new_bridge_key();

// The bridge script with `key` built in. `post_call` is the backend's: a script expression giving
// a function that posts one text to the host and returns a promise of the reply's text (rejected
// with an Error whose message is the host's text), or a false value where the host cannot be
// reached, in which case the bridge stays out of the page.
[[nodiscard]] std::string bridge_script(std::string_view key, std::string_view post_call);

// The message after the key; none when it does not begin with the key.
[[nodiscard]] std::optional<std::string_view> message_after_key(std::string_view text, std::string_view key);

// The script, with @POST@ and @KEY@ where the post call and the key go.
inline constexpr char bridge_script_template[] = R"JS((() => {
  'use strict';
  if (window.top !== window || window.__TQ_IPC__) return;
  const post = @POST@;
  if (!post) return;
  const key = '@KEY@';
  const asBytes = (v) => {
    if (v instanceof ArrayBuffer) return new Uint8Array(v);
    if (ArrayBuffer.isView(v)) return new Uint8Array(v.buffer, v.byteOffset, v.byteLength);
    return null;
  };
  const invoke = (cmd, args = {}, _options = undefined) => {
    let message;
    try {
      const bytes = asBytes(args);
      message = JSON.stringify(bytes ? { cmd: String(cmd), bytes: Array.from(bytes) }
                                     : { cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(String(e && e.message !== undefined ? e.message : e));
    }
    return post(key + message).then(
      (text) => JSON.parse(text),
      (e) => { throw (e && typeof e.message === 'string') ? e.message : String(e); });
  };
  Object.defineProperty(window, '__TQ_IPC__', {
    value: Object.freeze({ invoke }), enumerable: false, configurable: false, writable: false });
})();)JS";

}  // namespace tq::webview
