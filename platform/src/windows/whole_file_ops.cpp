#include "tq/platform/whole_file_ops.hpp"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

fs::path long_path_form(const fs::path& path) {
  // Paths shorter than MAX_PATH keep their plain form and its normalisation; \\?\ passes a full
  // path to the file system as it is, at any length.
  const std::wstring& text = path.native();
  if (text.size() < MAX_PATH || text.starts_with(L"\\\\?\\") || text.starts_with(L"\\\\.\\")) return path;
  const auto full = windows::text_that_fits(text.size() + 1, [&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(text.c_str(), size, buffer, nullptr);
  });
  if (!full) return path;
  if (full->starts_with(L"\\\\")) return fs::path(L"\\\\?\\UNC\\" + full->substr(2));
  return fs::path(L"\\\\?\\" + *full);
}

// The hold is the open handle itself: it shares reading and writing but not deletion, so that no
// other process can remove or rename the file until the handle is closed, however the writer ends.
// It may delete, for the replace made through it.
std::expected<File, IoError> create_held(const fs::path& path, const fs::path&) {
  // A new file in the folder takes the folder's inherited permissions, as the replaced one had.
  return open_file(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_NEW);
}

// The system refuses to delete a file that a writer holds open without shared deletion. The age is
// read by name, with no handle that a writer's replace could meet.
void remove_if_abandoned(const fs::path& path, std::chrono::system_clock::time_point cutoff) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return;
  // FILETIME counts 100-nanosecond steps from 1601, 11,644,473,600 seconds before 1970.
  const auto ticks = (std::int64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  const auto since_1970 = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(ticks) -
                          std::chrono::seconds(11'644'473'600);
  const auto written =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since_1970));
  if (written >= cutoff) return;
  (void)DeleteFileW(path.c_str());
}

// The writers' turns are an exclusive lock on one byte far past any file's end: readers read
// only what the file holds, so they never meet it.
constexpr std::uint64_t turn_byte = std::uint64_t{1} << 62;

OVERLAPPED turn_byte_place() {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(turn_byte);
  place.OffsetHigh = static_cast<DWORD>(turn_byte >> 32);
  return place;
}

std::expected<File, IoError> open_truncated(const fs::path& path) {
  // OPEN_ALWAYS and then truncating keeps the file's attributes, where CREATE_ALWAYS would refuse
  // a hidden file.
  auto file = open_file(path, GENERIC_WRITE, share_all, OPEN_ALWAYS);
  if (!file) return file;
  // A file system without locks lets the write go on without.
  OVERLAPPED place = turn_byte_place();
  (void)LockFileEx(handle_of(*file), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place);
  if (!SetEndOfFile(handle_of(*file))) return std::unexpected(IoError::last());
  return file;
}

void release_in_place(File& file) noexcept {
  OVERLAPPED place = turn_byte_place();
  (void)UnlockFileEx(handle_of(file), 0, 1, 0, &place);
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

PlacingTurn::~PlacingTurn() {
  if (native_ == File::none) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(native_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

// A mutex named for the target's full path, case folded as the file system compares names. A
// saver that ends while holding it leaves it abandoned, which hands it to the next one.
PlacingTurn take_placing_turn(const fs::path& target) noexcept {
  auto full = windows::text_that_fits(MAX_PATH, [&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(target.c_str(), size, buffer, nullptr);
  });
  if (!full) return PlacingTurn();
  CharUpperBuffW(full->data(), static_cast<DWORD>(full->size()));
  // FNV-1a over the UTF-16 units: a name of fixed length, whatever the path's.
  std::uint64_t hash = 14695981039346656037u;
  for (const wchar_t unit : *full) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211u;
  }
  std::wstring name = L"Local\\tq-whole-file-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return PlacingTurn();
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return PlacingTurn();
  }
  return PlacingTurn(reinterpret_cast<File::Native>(mutex));
}

void remove_quietly(const fs::path& path) noexcept { (void)DeleteFileW(path.c_str()); }

bool name_taken(const IoError& error) {
  return error.code() == ERROR_FILE_EXISTS || error.code() == ERROR_ALREADY_EXISTS;
}

bool folder_refuses_new_file(const IoError& error) {
  return error.code() == ERROR_ACCESS_DENIED || error.code() == ERROR_WRITE_PROTECT;
}

// A temporary name differs from its target's only in length, so a name the system calls invalid
// is one too long for it.
bool name_too_long(const IoError& error) {
  return error.code() == ERROR_FILENAME_EXCED_RANGE || error.code() == ERROR_INVALID_NAME;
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
