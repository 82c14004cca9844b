/*
 * Sets stdout and stderr to binary mode, so newlines go out without added carriage returns.
 */
#include "tq/platform/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace tq::platform {

void write_standard_streams_as_bytes() {
  (void)_setmode(_fileno(stdout), _O_BINARY);
  (void)_setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace tq::platform
