#pragma once
// Random (version 4) UUIDs.
#include <string>

namespace tq::platform {

// A fresh random UUID in lower-case hyphenated form, 36 characters
// ("xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx", N one of 8, 9, a, b).
[[nodiscard]] std::string random_uuid_v4();

}  // namespace tq::platform
