// The telemetry POST on Windows, through WinHTTP and the system's certificate store.
#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "telemetry/telemetry_http.hpp"

namespace tq::pro {
namespace {

constexpr std::chrono::milliseconds request_limit{3000};

struct InternetCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

std::optional<std::wstring> widen(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                       nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

// What is left of the request's time, in whole milliseconds; 0 once it is spent.
class Deadline {
 public:
  Deadline() : end_(std::chrono::steady_clock::now() + request_limit) {}
  [[nodiscard]] std::chrono::steady_clock::time_point end() const { return end_; }
  [[nodiscard]] int remaining_ms() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Sets every timeout of the request, and the wait for the response head, to `ms` (at least 1: 0
// would mean no limit). On a request that is under way this reaches its socket at once, so that
// the next read or write there waits no longer than that.
bool set_request_timeouts(HINTERNET request, int ms) {
  DWORD head_ms = static_cast<DWORD>(std::max(ms, 1));
  const int each = static_cast<int>(head_ms);
  return WinHttpSetTimeouts(request, each, each, each, each) &&
         WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &head_ms, sizeof head_ms);
}

// Owns the request handle and holds the request to its deadline. WinHTTP bounds each phase (connect,
// the TLS handshake, send, the wait for the head) on its own, never the request as a whole, and
// each read and write on the socket with the phase's timeout: a server that sends a byte now and
// then keeps a read going for ever. So, while the request runs, the watchdog keeps shrinking the
// timeouts to what is left of the time, and at the deadline makes them 1 ms and closes the handle.
// Closing is how a blocking call is cut short where the system honours it; where it is not (Wine
// finishes the call in progress first), the read under way ends by the deadline and the next one
// at once. Once the deadline has closed it, the handle is not used again and nothing the request
// returned is taken.
class RequestWatchdog {
 public:
  // How far past the deadline a read begun between two updates may run.
  static constexpr std::chrono::milliseconds update_period{100};

  RequestWatchdog(HINTERNET request, std::chrono::steady_clock::time_point deadline) : request_(request) {
    thread_ = std::thread([this, deadline] {
      std::unique_lock lock(mutex_);
      while (!finished_) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
          (void)set_request_timeouts(request_, 1);
          close_locked();
          return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (started_) (void)set_request_timeouts(request_, static_cast<int>(left.count()));
        (void)wake_.wait_until(lock, std::min(deadline, now + update_period), [this] { return finished_; });
      }
    });
  }
  RequestWatchdog(const RequestWatchdog&) = delete;
  RequestWatchdog& operator=(const RequestWatchdog&) = delete;
  ~RequestWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
      close_locked();
    }
    wake_.notify_one();
    thread_.join();
  }

  // Runs `step` on the request unless the deadline has closed it; false then, or when the step
  // fails, or when the deadline passed while it ran. A blocking step runs without the lock, so
  // that the watchdog can change the timeouts and close the handle under it; from the first one on,
  // the watchdog updates the timeouts.
  template <typename Step>
  bool run(Step step, bool blocking) {
    std::unique_lock lock(mutex_);
    if (request_ == nullptr) return false;
    HINTERNET request = request_;
    if (blocking) {
      started_ = true;
      lock.unlock();
    }
    const bool ok = step(request);
    if (blocking) lock.lock();
    return ok && request_ != nullptr;
  }

 private:
  void close_locked() {
    if (request_ != nullptr) WinHttpCloseHandle(std::exchange(request_, nullptr));
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  HINTERNET request_;
  bool started_ = false;
  bool finished_ = false;
  std::thread thread_;
};

// The DER bytes of the first certificate of a PEM file.
std::optional<std::vector<BYTE>> pem_certificate(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string pem{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  DWORD size = 0;
  if (pem.empty() ||
      !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                            nullptr, nullptr)) {
    return std::nullopt;
  }
  std::vector<BYTE> der(size);
  if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                            nullptr, nullptr)) {
    return std::nullopt;
  }
  der.resize(size);
  return der;
}

bool server_certificate_is(HINTERNET request, const std::vector<BYTE>& der) {
  PCCERT_CONTEXT cert = nullptr;
  DWORD size = sizeof cert;
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &cert, &size) || cert == nullptr) return false;
  const bool same = cert->cbCertEncoded == der.size() && std::memcmp(cert->pbCertEncoded, der.data(), der.size()) == 0;
  CertFreeCertificateContext(cert);
  return same;
}

}  // namespace

std::optional<long> post_json(const TelemetryEndpoint& endpoint, const std::string& path,
                              const std::string& body) {
  // No address configured: the request is unusable, and the client is never asked to resolve a name.
  if (endpoint.base_url.empty()) return std::nullopt;
  const Deadline deadline;
  const auto url = widen(endpoint.base_url + path);
  if (!url) return std::nullopt;
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url->c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0) return std::nullopt;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  std::optional<std::vector<BYTE>> pinned;
  if (endpoint.trusted_ca_file) {
    pinned = pem_certificate(*endpoint.trusted_ca_file);
    if (!pinned) return std::nullopt;
  }

  // No user agent of our own: the program adds no header but the content type.
  const Internet session(
      WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  const Internet connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return std::nullopt;
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  HINTERNET opened = WinHttpOpenRequest(connection.get(), L"POST", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, secure);
  if (!opened) return std::nullopt;
  std::optional<RequestWatchdog> watchdog;
  try {
    watchdog.emplace(opened, deadline.end());
  } catch (const std::system_error&) {
    WinHttpCloseHandle(opened);
    return std::nullopt;
  }
  // Each phase starts bounded by what is left of the 3 seconds. The wait for the response head has
  // an option of its own besides the receive timeout, and it must be set before the request is sent
  // to take effect.
  const auto configure = [&](HINTERNET request) {
    if (pinned) {
      // Tests only: the loopback server's own certificate stands in for the system's roots, and is
      // compared byte for byte once the connection is up. The name check is skipped because a
      // certificate for an IP address never matches it under Wine.
      DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID;
      if (!WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags)) return false;
    }
    const int left = deadline.remaining_ms();
    return left != 0 && set_request_timeouts(request, left);
  };
  const auto send = [&](HINTERNET request) {
    static constexpr wchar_t content_type[] = L"Content-Type: application/json";
    return WinHttpSendRequest(request, content_type, static_cast<DWORD>(-1), const_cast<char*>(body.data()),
                              static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) != FALSE;
  };
  const auto receive = [](HINTERNET request) { return WinHttpReceiveResponse(request, nullptr) != FALSE; };
  // The status of the final response head; the body is released unread with the handle.
  DWORD status = 0;
  const auto read_status = [&](HINTERNET request) {
    if (pinned && !server_certificate_is(request, *pinned)) return false;
    DWORD size = sizeof status;
    return WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) != FALSE;
  };
  if (!watchdog->run(configure, false) || !watchdog->run(send, true) || !watchdog->run(receive, true) ||
      !watchdog->run(read_status, false)) {
    return std::nullopt;
  }
  return static_cast<long>(status);
}

}  // namespace tq::pro
