#include "tq/platform/thread.hpp"

#include <windows.h>

#include <memory>

#include "wide_text.hpp"

// In kernel32's import library, not in MinGW-w64's headers.
extern "C" __declspec(dllimport) HRESULT WINAPI SetThreadDescription(HANDLE thread, PCWSTR description);

namespace tq::platform {
namespace {

struct ThreadStart {
  std::wstring name;
  std::function<void()> body;
};

DWORD WINAPI thread_main(LPVOID arg) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  // The name is for debuggers and crash reports only; a failure to set it changes nothing.
  (void)SetThreadDescription(GetCurrentThread(), start->name.c_str());
  start->body();
  return 0;
}

DWORD WINAPI detached_main(LPVOID arg) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  start->body();
  return 0;
}

}  // namespace

std::expected<void, IoError> run_on_thread(const std::string& name, std::size_t stack_bytes,
                                           std::function<void()> body) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{windows::to_utf16(name), std::move(body)});
  // The size is the stack's reservation, as the executable's own default stack is.
  HANDLE thread = CreateThread(nullptr, stack_bytes, thread_main, start.get(), STACK_SIZE_PARAM_IS_A_RESERVATION,
                               nullptr);
  if (thread == nullptr) return std::unexpected(IoError::last());
  start.release();  // owned by the thread now
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return {};
}

std::expected<void, IoError> start_detached(const std::string& name, std::function<void()> body) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{windows::to_utf16(name), std::move(body)});
  // Created suspended and named from here, so the name is there before the body runs.
  HANDLE thread = CreateThread(nullptr, 0, detached_main, start.get(), CREATE_SUSPENDED, nullptr);
  if (thread == nullptr) return std::unexpected(IoError::last());
  (void)SetThreadDescription(thread, start->name.c_str());
  start.release();  // owned by the thread now
  ResumeThread(thread);
  CloseHandle(thread);
  return {};
}

}  // namespace tq::platform
