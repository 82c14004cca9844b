#include "message_heap.hpp"

#include <cstddef>

namespace tq::webview {
namespace {

// About four minutes of status polls: the context then never holds more than ~100 KB of them.
constexpr unsigned messages_per_collection = 128;

// More than the context's heap lets allocate between two collections while it is this small.
constexpr std::size_t pressure_bytes = std::size_t{8} << 20;

// Zero-initialised and never written, so it stays address space and costs no memory.
alignas(4096) std::byte pressure_region[pressure_bytes];

}  // namespace

void MessageHeapTrim::after_message(JSCContext* context) {
  if (++messages_ < messages_per_collection) return;
  messages_ = 0;
  JSCValue* buffer = jsc_value_new_array_buffer(context, pressure_region, pressure_bytes, nullptr, nullptr);
  if (buffer != nullptr) g_object_unref(buffer);
}

}  // namespace tq::webview
