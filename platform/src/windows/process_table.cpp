#include "tq/platform/process_table.hpp"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include "owned_handle.hpp"
#include "wide_text.hpp"

namespace tq::platform {
namespace {

// The walk's record has this size on 64-bit Windows.
static_assert(sizeof(PROCESSENTRY32W) == 568);

// The longest image path the query can give, in UTF-16 units.
constexpr DWORD image_path_units = 32768;

// The full Win32 path of the process's image; none when it cannot be opened with limited query
// rights, the query fails or gives an empty path.
std::optional<std::string> image_path(DWORD process_id, std::wstring& buffer) {
  const windows::OwnedHandle process =
      windows::own_handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return std::nullopt;
  buffer.assign(image_path_units, L'\0');
  DWORD size = image_path_units;
  if (!QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &size) || size == 0) return std::nullopt;
  return windows::to_utf8(std::wstring_view(buffer.data(), size), windows::UnpairedSurrogate::replace);
}

}  // namespace

std::expected<std::vector<ProcessTableEntry>, int> read_process_table() {
  const windows::OwnedHandle snapshot = windows::own_handle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::unexpected(static_cast<int>(GetLastError()));

  std::vector<ProcessTableEntry> entries;
  std::wstring path_buffer;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // A failing first or next step ends the walk with what it has gathered; it is not an error.
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    const std::size_t units = wcsnlen(entry.szExeFile, MAX_PATH);
    ProcessTableEntry item;
    item.exe_file = windows::to_utf8(std::wstring_view(entry.szExeFile, units), windows::UnpairedSurrogate::replace);
    // A process without a name is listed nowhere, so it is not opened either.
    if (!item.exe_file.empty()) item.image_path = image_path(entry.th32ProcessID, path_buffer);
    entries.push_back(std::move(item));
  }
  return entries;
}

}  // namespace tq::platform
