#pragma once
// Standard output and error as byte streams.

namespace tq::platform {

// From here on the C and C++ standard streams write their bytes unchanged: Windows' C runtime
// would otherwise turn each "\n" into "\r\n". Nothing to do on Linux.
void write_standard_streams_as_bytes();

}  // namespace tq::platform
