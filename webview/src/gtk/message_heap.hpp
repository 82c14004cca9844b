#pragma once
// WebKit turns each message the page posts into a JS value in a script context of its own in this
// process, and those values are freed only when that context's heap collects. It collects when
// enough has been allocated there, which a 2-second status poll's small messages bring about only
// after some 15,000 messages (about 8 hours, 7 MiB held by then). So every so many messages the
// context is handed a large external buffer that nothing reads and whose pages are never touched:
// its size counts as allocation pressure, and the next allocation collects the dead messages.
#include <jsc/jsc.h>

namespace tq::webview {

class MessageHeapTrim {
 public:
  // Call once per message, with the context its value lives in.
  void after_message(JSCContext* context);

 private:
  unsigned messages_ = 0;
};

}  // namespace tq::webview
