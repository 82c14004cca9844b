#pragma once
// Injected at document start into the top frame: the page's one IPC entry point,
// window.__TQ_IPC__.invoke(name, args = {}, options) -> Promise. It resolves with the parsed
// JSON result and rejects with the host's error text as a plain string (WebKit rejects with an
// Error whose message is that text).
namespace tq::webview {

inline constexpr char bridge_handler_name[] = "tqipc";

inline constexpr char bridge_script[] = R"JS((() => {
  'use strict';
  if (window.top !== window || window.__TQ_IPC__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tqipc;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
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
    return post(message).then(
      (text) => JSON.parse(text),
      (e) => { throw (e && typeof e.message === 'string') ? e.message : String(e); });
  };
  Object.defineProperty(window, '__TQ_IPC__', {
    value: Object.freeze({ invoke }), enumerable: false, configurable: false, writable: false });
})();)JS";

}  // namespace tq::webview
