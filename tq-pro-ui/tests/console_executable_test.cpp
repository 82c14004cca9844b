// The built tq-pro-ui.exe as Windows sees it: its PE headers, read from the file, its resources,
// read back through the system's own resource and version calls, and one start of it.
#include <windows.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tq_test/test_support.hpp"

namespace {

// tq-pro-ui.exe is built into the same folder as this test.
std::wstring console_exe() {
  // Starts at MAX_PATH wide characters and doubles until the module path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameW returns the full buffer size when it had to truncate, so only a smaller
    // count means the whole path was written.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Keeps everything up to and including the last separator. With no separator, find_last_of gives
  // npos and npos + 1 wraps to 0, leaving just the file name.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tq-pro-ui.exe";
}

std::vector<unsigned char> file_bytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  // A missing file leaves the stream failed, which yields an empty vector and makes every read_at
  // fail.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T>
bool read_at(const std::vector<unsigned char>& bytes, std::size_t offset, T& out) {
  // The check is done in two steps so that offset + sizeof(T) cannot overflow. For example, with
  // 64 bytes and offset 60, any T larger than 4 bytes is rejected.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

TEST(ConsoleExecutable, IsAGuiProgramWithAOneMebibyteMainStack) {
  const auto bytes = file_bytes(console_exe());
  IMAGE_DOS_HEADER dos{};
  ASSERT_TRUE(read_at(bytes, 0, dos));
  ASSERT_EQ(dos.e_magic, WORD{IMAGE_DOS_SIGNATURE});
  IMAGE_NT_HEADERS64 nt{};
  // e_lfanew is the file offset of the NT headers. A negative value converts to a huge size_t,
  // which read_at rejects.
  ASSERT_TRUE(read_at(bytes, static_cast<std::size_t>(dos.e_lfanew), nt));
  ASSERT_EQ(nt.Signature, DWORD{IMAGE_NT_SIGNATURE});
  EXPECT_EQ(nt.FileHeader.Machine, WORD{IMAGE_FILE_MACHINE_AMD64});
  ASSERT_EQ(nt.OptionalHeader.Magic, WORD{IMAGE_NT_OPTIONAL_HDR64_MAGIC});
  EXPECT_EQ(nt.OptionalHeader.Subsystem, WORD{IMAGE_SUBSYSTEM_WINDOWS_GUI});
  // 1048576 bytes is 1 MiB, the stack reserve of the main thread.
  EXPECT_EQ(nt.OptionalHeader.SizeOfStackReserve, 1048576u);
}

// The executable loaded as data: its resources only, no code run.
class ConsoleResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded as a data file and image resource, only the resources are mapped, so none of the
    // executable's code runs and its imports are not resolved.
    module_ = LoadLibraryExW(console_exe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
  }
  // Google Test runs TearDown even after an assertion in SetUp fails, hence the null check.
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  [[nodiscard]] std::vector<unsigned char> resource(LPCWSTR type, LPCWSTR name) const {
    // FindResourceW takes the name before the type, the reverse of this helper's parameter order.
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    // A missing resource, or one that cannot be locked, gives an empty vector, which the tests
    // then assert against.
    if (data == nullptr) return {};
    // The bytes are copied out because the mapped data lives only as long as module_.
    return {data, data + SizeofResource(module_, found)};
  }

  HMODULE module_ = nullptr;
};

TEST_F(ConsoleResources, VersionResourceNamesTheProductInOneNeutralUnicodeTable) {
  const std::wstring exe = console_exe();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" returns the fixed-size version block.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, DWORD{VS_FFI_SIGNATURE});
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00000004u);  // 0.4
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);  // .1.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00000004u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &length));
  // A translation is a pair of 16-bit words, language then code page, so 4 bytes means exactly one
  // table.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0);     // language neutral
  EXPECT_EQ(translation[1], 1200);  // Unicode

  const std::array<std::pair<const wchar_t*, const wchar_t*>, 5> strings = {{
      {L"CompanyName", L"quorvel"},
      {L"FileDescription", L"Quorvel Pro"},
      {L"ProductName", L"Quorvel Pro"},
      {L"FileVersion", L"0.4.1"},
      {L"ProductVersion", L"0.4.1"},
  }};
  for (const auto& [key, want] : strings) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
    wchar_t* value = nullptr;
    // "000004b0" is language 0000 followed by code page 04b0 in hex, which is 1200, matching the
    // single translation checked above.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + key;
    ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
    EXPECT_EQ(std::wstring(value), want);
  }
}

#pragma pack(push, 2)
// Packing at 2 keeps each entry at the 14 bytes it takes in the resource; natural alignment would
// pad it to 16.
struct GroupIconEntry {  // GRPICONDIRENTRY: the group's record of one RT_ICON image
  BYTE width, height, colors, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(ConsoleResources, IconGroupHoldsSevenPngImagesFrom16To256Pixels) {
  const auto group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(32512));
  // The 6-byte header is three WORDs; any shorter resource cannot be read.
  ASSERT_GE(group.size(), 6u);
  WORD header[3];  // reserved, type (1 = icon), count
  std::memcpy(header, group.data(), sizeof header);
  EXPECT_EQ(header[1], 1);
  // The group must hold exactly the header plus one entry per image, so seven images make 6 + 7 ×
  // 14 = 104 bytes.
  ASSERT_EQ(group.size(), 6 + header[2] * sizeof(GroupIconEntry));

  const std::vector<int> want = {16, 24, 32, 48, 64, 128, 256};
  std::vector<int> sides;
  for (WORD i = 0; i < header[2]; ++i) {
    GroupIconEntry entry{};
    // Entry i starts at byte 6 + 14 × i.
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    SCOPED_TRACE(i);
    EXPECT_EQ(entry.bit_count, 32);
    const auto image = resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
    ASSERT_EQ(image.size(), entry.bytes);
    ASSERT_GE(image.size(), 24u);
    static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_EQ(std::memcmp(image.data(), png, sizeof png), 0) << "not stored as PNG";
    // The PNG signature takes 8 bytes, and the IHDR chunk's length and type take 8 more. So the
    // big-endian width sits at bytes 16–19 and the height at 20–23.
    const int side = image[16] << 24 | image[17] << 16 | image[18] << 8 | image[19];  // IHDR width
    const int height = image[20] << 24 | image[21] << 16 | image[22] << 8 | image[23];
    EXPECT_EQ(side, height);
    // A width byte of 0 stands for 256, which does not fit in a BYTE.
    EXPECT_EQ(entry.width == 0 ? 256 : entry.width, side);
    sides.push_back(side);
  }
  // The comparison is ordered, so the images must be listed smallest first.
  EXPECT_EQ(sides, want);

  // The system reads the 16-pixel image back as an icon.
  const auto small = resource(RT_ICON, MAKEINTRESOURCEW(LookupIconIdFromDirectoryEx(
                                            const_cast<unsigned char*>(group.data()), TRUE, 16, 16, LR_DEFAULTCOLOR)));
  // LookupIconIdFromDirectoryEx picks the group entry that best fits 16×16 and gives its RT_ICON
  // id. A failed lookup leaves the vector empty.
  ASSERT_FALSE(small.empty());
  // TRUE asks for an icon rather than a cursor.
  HICON icon = CreateIconFromResourceEx(const_cast<unsigned char*>(small.data()), static_cast<DWORD>(small.size()),
                                        TRUE, 0x00030000, 16, 16, LR_DEFAULTCOLOR);
  EXPECT_NE(icon, nullptr);
  if (icon != nullptr) DestroyIcon(icon);
}

TEST_F(ConsoleResources, ManifestAsksForCommonControlsSix) {
  const auto manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  const std::string text(manifest.begin(), manifest.end());
  ASSERT_FALSE(text.empty());
  // The assembly name and version are searched for only after the first <dependentAssembly>, as
  // one exact attribute string. Reordered or re-spaced attributes would therefore fail the test.
  const auto dependency = text.find("<dependentAssembly>");
  ASSERT_NE(dependency, std::string::npos);
  EXPECT_NE(text.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")", dependency),
            std::string::npos);
}

struct Finished {
  DWORD exit_code = 0;
  std::string standard_error;
};

// Runs the console with its standard error on a pipe and waits for it to end.
Finished run_console_exe() {
  // The pipe handles are created inheritable so the child can receive the write end.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  // Clearing inheritance on the read end means only the write end reaches the child.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = write_end;
  // CreateProcessW may modify the command line, so it needs a writable buffer. The path is quoted
  // in case it contains spaces.
  std::wstring command_line = L"\"" + console_exe() + L"\" --tab=settings";
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process);
  // Closing the parent's copy of the write end lets ReadFile reach end of file once the child's
  // copy closes; without it, the read loop would block forever.
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    throw std::runtime_error("cannot start tq-pro-ui.exe");
  }
  Finished out;
  char buffer[512];
  DWORD n = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0) out.standard_error.append(buffer, n);
  CloseHandle(read_end);
  // Standard error has already reached end of file here. The wait is capped at 60 seconds, and if
  // it runs out, the exit code read is STILL_ACTIVE.
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &out.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return out;
}

TEST(ConsoleStart, RunsTelemetryStartUpThenFailsAtTheWindowHost) {
  tq_test::TempDir roaming;
  tq_test::ScopedRoamingFolder folder(roaming.path(), roaming.path());
  tq_test::ScopedEnv telemetry_on("STROVAN_DISABLE_TELEMETRY", nullptr);
  // Built without a telemetry address, the console sends nothing, not even a name lookup.

  const Finished run = run_console_exe();
  // 101 is the same exit code that spawn_detached uses when a thread fails to start.
  EXPECT_EQ(run.exit_code, 101u);
  EXPECT_EQ(run.standard_error,
            "error while running Quorvel Pro UI: the web-view window host is not part of this build\r\n");
  // Telemetry start-up ran first: the install identity and the ping marker are in the shared folder.
  const auto id = tq_test::file_text(roaming.path() / "Quorvel" / "install_id");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->size(), 36u);
  // A marker holding "1" shows that the ping step ran during start-up.
  EXPECT_EQ(tq_test::file_text(roaming.path() / "Quorvel" / "install_pinged"), "1");
}

}  // namespace
