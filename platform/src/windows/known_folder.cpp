#include "tq/platform/known_folder.hpp"

#include <windows.h>
#include <shlobj.h>

namespace tq::platform {

std::optional<std::filesystem::path> roaming_app_data_dir() {
  // No flags and no token: the folder is neither created nor verified.
  PWSTR raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw);
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(result) && raw != nullptr) {
    folder = std::filesystem::path(std::wstring(raw, static_cast<std::size_t>(lstrlenW(raw))));
  }
  // The string is ours to free after a failure too.
  CoTaskMemFree(raw);
  return folder;
}

}  // namespace tq::platform
