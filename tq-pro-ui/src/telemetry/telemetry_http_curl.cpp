// The telemetry POST on Linux, through libcurl and the system's CA store.
#include "telemetry/telemetry_http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace tq::pro {
namespace {

constexpr long request_timeout_ms = 3000;

bool curl_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Exchange {
  CURL* handle = nullptr;
  std::optional<long> status;
};

// Stops the transfer at the blank line that ends a final (non-1xx) response head, so the
// response body is released unread.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(exchange->handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 200) {
      exchange->status = code;
      return 0;
    }
  }
  return size * count;
}

size_t discard_body(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

std::optional<long> post_json(const TelemetryEndpoint& endpoint, const std::string& path,
                              const std::string& body) {
  // No address configured: the request is unusable, and the client is never asked to resolve a name.
  if (endpoint.base_url.empty()) return std::nullopt;
  if (!curl_ready()) return std::nullopt;
  // The header list outlives the handle that points at it.
  const std::unique_ptr<curl_slist, ListDeleter> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  if (!headers) return std::nullopt;
  const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) return std::nullopt;

  Exchange exchange{handle.get(), std::nullopt};
  const std::string url = endpoint.base_url + path;
  CURL* h = handle.get();
  bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request_timeout_ms) == CURLE_OK;
  // Several threads may be in a transfer at once: keep libcurl away from process-wide signal state.
  ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // A proxy's answer to CONNECT (a proxy from the environment is the client's default) must not
  // pass for the service's answer in on_header.
  ok = ok && curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard_body) == CURLE_OK;
  if (endpoint.trusted_ca_file) {
    ok = ok && curl_easy_setopt(h, CURLOPT_CAINFO, endpoint.trusted_ca_file->c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  if (!ok) return std::nullopt;

  const CURLcode result = curl_easy_perform(h);
  if (exchange.status) return exchange.status;
  if (result != CURLE_OK) return std::nullopt;
  long code = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
  if (code == 0) return std::nullopt;
  return code;
}

}  // namespace tq::pro
