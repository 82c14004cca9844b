#pragma once
// The user's interface language as a 16-bit Windows language identifier
// (primary language in the low ten bits, sublanguage above).
#include <cstdint>

namespace tq::platform {

[[nodiscard]] std::uint16_t user_default_ui_language();

}  // namespace tq::platform
