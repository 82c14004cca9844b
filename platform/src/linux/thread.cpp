#include "tq/platform/thread.hpp"

#include <pthread.h>

#include <memory>

namespace tq::platform {
namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> body;
};

void* thread_main(void* arg) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->body();
  return nullptr;
}

}  // namespace

std::expected<void, IoError> run_on_thread(const std::string& name, std::size_t stack_bytes,
                                           std::function<void()> body) {
  pthread_attr_t attr;
  if (const int rc = pthread_attr_init(&attr); rc != 0) return std::unexpected(IoError::from_code(rc));
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(IoError::from_code(rc));
  start.release();  // owned by the thread now
  pthread_join(thread, nullptr);
  return {};
}

std::expected<void, IoError> start_detached(const std::string& name, std::function<void()> body) {
  pthread_attr_t attr;
  if (const int rc = pthread_attr_init(&attr); rc != 0) return std::unexpected(IoError::from_code(rc));
  int rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread{};
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(IoError::from_code(rc));
  start.release();  // owned by the thread now
  return {};
}

}  // namespace tq::platform
