/*
 * Returns the user's default interface language as a 16-bit Windows language identifier.
 */
#include "tq/platform/ui_language.hpp"

#include <windows.h>

namespace tq::platform {

std::uint16_t user_default_ui_language() { return GetUserDefaultUILanguage(); }

}  // namespace tq::platform
