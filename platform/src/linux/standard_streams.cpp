/*
 * Linux's C runtime translates no line endings, so this is empty.
 */
#include "tq/platform/standard_streams.hpp"

namespace tq::platform {

void write_standard_streams_as_bytes() {}

}  // namespace tq::platform
