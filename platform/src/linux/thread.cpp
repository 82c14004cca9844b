/*
 * Runs bodies on POSIX threads: create_thread hands the name and body to the new thread in a heap
 * record, and the thread names itself and runs the body. run_on_thread sets the stack size and
 * joins; start_detached creates the thread detached.
 */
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
  // Owns the record from here, freeing it when the body returns.
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  // Linux refuses thread names over 15 bytes, so the name is cut to fit.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->body();
  return nullptr;
}

// Creates the thread with the attributes that `configure` sets; it owns `body` from then on.
std::expected<pthread_t, IoError> create_thread(const std::string& name, std::function<void()> body,
                                                const std::function<int(pthread_attr_t&)>& configure) {
  pthread_attr_t attr;
  if (const int rc = pthread_attr_init(&attr); rc != 0) return std::unexpected(IoError::from_code(rc));
  int rc = configure(attr);
  pthread_t thread{};
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  // When configure fails, no thread is created, but attr is still destroyed.
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(IoError::from_code(rc));
  // Released only after a successful create; on failure the unique_ptr frees the record and the
  // body with it.
  start.release();  // owned by the thread now
  return thread;
}

}  // namespace

std::expected<void, IoError> run_on_thread(const std::string& name, std::size_t stack_bytes,
                                           std::function<void()> body) {
  const auto thread = create_thread(name, std::move(body), [stack_bytes](pthread_attr_t& attr) {
    return pthread_attr_setstacksize(&attr, stack_bytes);
  });
  if (!thread) return std::unexpected(thread.error());
  pthread_join(*thread, nullptr);
  return {};
}

std::expected<void, IoError> start_detached(const std::string& name, std::function<void()> body) {
  const auto thread = create_thread(name, std::move(body), [](pthread_attr_t& attr) {
    return pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  });
  if (!thread) return std::unexpected(thread.error());
  return {};
}

}  // namespace tq::platform
