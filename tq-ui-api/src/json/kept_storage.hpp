#pragma once
// How much of a large call's storage a thread keeps for its next call.

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tq::api::json {

// Storage up to a fixed limit is always kept. More is kept only while the calls that need it come
// one after another (the smaller of the last two calls' needs, doubled, so that a file growing
// between saves still fits): a user working on a very large dictionary does not fault its pages
// in afresh on every load and save, and a one-off large call, or a smaller one after it, hands
// the storage back.
class KeptStorageBound {
 public:
  explicit constexpr KeptStorageBound(std::size_t limit) : limit_(limit) {}

  // Whether storage of `capacity` bytes, of which this call needed `used`, stays for the next call.
  [[nodiscard]] bool keep(std::size_t capacity, std::size_t used) {
    const std::size_t previous = std::exchange(last_used_, used);
    return capacity <= std::max(limit_, 2 * std::min(used, previous));
  }

 private:
  std::size_t limit_;
  std::size_t last_used_ = 0;
};

}  // namespace tq::api::json
