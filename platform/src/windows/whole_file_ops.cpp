#include "tq/platform/whole_file_ops.hpp"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "owned_handle.hpp"
#include "wide_text.hpp"
#include "tq/platform/whole_file.hpp"

namespace tq::platform::whole_file_ops {
namespace fs = std::filesystem;

namespace {

// The runtime may open the same files at any moment; nothing here keeps it out.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handle_of(const File& file) { return reinterpret_cast<HANDLE>(file.native()); }

std::expected<File, IoError> open_file(const fs::path& path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::unexpected(IoError::last());
  return File(reinterpret_cast<File::Native>(handle));
}

}  // namespace

File::~File() {
  if (native_ != none) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

std::expected<void, IoError> File::close() {
  if (native_ == none) return {};
  HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(native_, none));
  if (!CloseHandle(handle)) return std::unexpected(IoError::last());
  return {};
}

std::expected<File, IoError> open_for_reading(const fs::path& path) {
  return open_file(path, GENERIC_READ, share_all, OPEN_EXISTING);
}

std::size_t length_hint(const File& file) {
  LARGE_INTEGER length{};
  if (GetFileSizeEx(handle_of(file), &length) && length.QuadPart > 0) return static_cast<std::size_t>(length.QuadPart);
  return 0;
}

std::expected<std::size_t, IoError> read_some(File& file, char* into, std::size_t room) {
  // ReadFile counts in 32 bits.
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, DWORD{1} << 30));
  DWORD n = 0;
  if (!ReadFile(handle_of(file), into, want, &n, nullptr)) return std::unexpected(IoError::last());
  return n;
}

std::expected<fs::path, IoError> resolve_links(const fs::path& path) {
  // The file behind a symbolic link (a reparse point) is where the write goes, so that the
  // replace puts the new file there and the link stays. A link to a missing file cannot be
  // opened to ask; it is left as it is and the write meets whatever the system makes of it.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  const windows::OwnedHandle file = windows::own_handle(
      CreateFileW(path.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME) return std::unexpected(IoError::last());
    return path;
  }
  const auto final_path = windows::text_that_fits(MAX_PATH, [&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(file.get(), buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  return final_path ? fs::path(*final_path) : path;
}

std::expected<void, IoError> check_writable(const fs::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  // A missing target, or one the system will not describe, is left to the write itself.
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  // The errors an open of the file for writing meets.
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
    return std::unexpected(IoError::from_code(ERROR_ACCESS_DENIED));
  }
  return {};
}

// The hold is the open handle itself: it shares reading and writing but not deletion, so that no
// other process can remove or rename the file until the handle is closed, however the writer ends.
// It may delete, for the replace made through it.
std::expected<File, IoError> create_held(const fs::path& path, const fs::path&) {
  // A new file in the folder takes the folder's inherited permissions, as the replaced one had.
  return open_file(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_NEW);
}

// The system refuses to delete a file that a writer holds open without shared deletion.
void remove_if_unheld(const fs::path& path) noexcept { (void)DeleteFileW(path.c_str()); }

std::expected<File, IoError> open_truncated(const fs::path& path) {
  // OPEN_ALWAYS and then truncating keeps the file's attributes, where CREATE_ALWAYS would refuse
  // a hidden file.
  auto file = open_file(path, GENERIC_WRITE, share_all, OPEN_ALWAYS);
  if (file && !SetEndOfFile(handle_of(*file))) return std::unexpected(IoError::last());
  return file;
}

std::expected<void, IoError> write_all(File& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle_of(file), bytes.data(), chunk, &written, nullptr)) return std::unexpected(IoError::last());
    bytes.remove_prefix(written);
  }
  return {};
}

std::expected<void, IoError> flush(File& file) {
  if (!FlushFileBuffers(handle_of(file))) return std::unexpected(IoError::last());
  return {};
}

// Renamed through the writer's own handle: a rename by name would need the handle to share
// deletion, and another save could then remove the file before the rename.
std::expected<void, IoError> replace_held(File& file, const fs::path&, const fs::path& to) {
  const std::wstring name = to.wstring();
  // FILE_RENAME_INFO ends in the name, which runs past the structure.
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
  if (!SetFileInformationByHandle(handle_of(file), FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) {
    return std::unexpected(IoError::last());
  }
  return {};
}

void remove_quietly(const fs::path& path) noexcept { (void)DeleteFileW(path.c_str()); }

bool name_taken(const IoError& error) {
  return error.code() == ERROR_FILE_EXISTS || error.code() == ERROR_ALREADY_EXISTS;
}

bool folder_refuses_new_file(const IoError& error) {
  return error.code() == ERROR_ACCESS_DENIED || error.code() == ERROR_WRITE_PROTECT;
}

// Another program that holds the target open without sharing its deletion (the runtime reading
// the configuration) keeps the replace out; the in-place write then meets the real reason, if any.
bool replace_refused_while_held(const IoError& error) {
  const auto code = error.code();
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED;
}

}  // namespace tq::platform::whole_file_ops

namespace tq::platform {

// Windows has no signal for a file-size limit.
void ignore_file_size_signal() {}

}  // namespace tq::platform
