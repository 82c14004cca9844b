/*
 * Turns a path's native UTF-16 text into UTF-8, keeping unpaired surrogates.
 */
#include "tq/platform/path_text.hpp"

#include "wide_text.hpp"

namespace tq::platform {

std::string path_to_utf8(const std::filesystem::path& path) {
  return windows::to_utf8(path.native(), windows::UnpairedSurrogate::keep);
}

}  // namespace tq::platform
