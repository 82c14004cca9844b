#pragma once
// Ownership of a Windows kernel handle.
#include <windows.h>

#include <memory>

namespace tq::platform::windows {

struct HandleCloser {
  // Nothing can be done about a handle that fails to close; the call that used it is over.
  void operator()(HANDLE handle) const { (void)CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports a failure as INVALID_HANDLE_VALUE, most other calls as null: either owns nothing.
[[nodiscard]] inline OwnedHandle own_handle(HANDLE handle) {
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace tq::platform::windows
