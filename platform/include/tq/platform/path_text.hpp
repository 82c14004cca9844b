#pragma once
// Paths as UTF-8 text, and back. Paths and strings meet only through these: MinGW's
// path(std::string) reads the bytes as Latin-1, so a non-ASCII name would not survive.
#include <filesystem>
#include <string>
#include <string_view>

namespace tq::platform {

// The path's text as UTF-8: its bytes on Linux, its UTF-16 converted on Windows. A path that is
// not valid Unicode comes out in a form no UTF-8 check accepts (see environment.hpp).
[[nodiscard]] std::string path_to_utf8(const std::filesystem::path& path);

[[nodiscard]] inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tq::platform
