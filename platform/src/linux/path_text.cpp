/*
 * Gives a path's text as its native bytes, unchanged, on Linux.
 */
#include "tq/platform/path_text.hpp"

namespace tq::platform {

std::string path_to_utf8(const std::filesystem::path& path) { return path.native(); }

}  // namespace tq::platform
