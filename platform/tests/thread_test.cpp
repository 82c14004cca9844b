#include "tq/platform/thread.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>

// In kernel32's import library, not in MinGW-w64's headers.
extern "C" __declspec(dllimport) HRESULT WINAPI GetThreadDescription(HANDLE thread, PWSTR* description);
#else
#include <pthread.h>
#endif

namespace {

// The running thread's name and the size of its stack.
struct ThreadFacts {
  std::string name;
  std::size_t stack = 0;
};

ThreadFacts this_thread_facts() {
  ThreadFacts facts;
#if defined(_WIN32)
  PWSTR description = nullptr;
  if (SUCCEEDED(GetThreadDescription(GetCurrentThread(), &description))) {
    for (const wchar_t* p = description; *p; ++p) facts.name += static_cast<char>(*p);  // ASCII names only
    LocalFree(description);
  }
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  facts.stack = high - low;
#else
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  facts.name = name;
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  pthread_attr_getstacksize(&attr, &facts.stack);
  pthread_attr_destroy(&attr);
#endif
  return facts;
}

TEST(RunOnThread, RunsTheBodyToCompletionOnANamedThreadWithTheGivenStack) {
  ThreadFacts facts;
  bool other_thread = false;
  const std::thread::id caller = std::this_thread::get_id();
  auto r = tq::platform::run_on_thread("create-context", 8u << 20, [&] {
    other_thread = caller != std::this_thread::get_id();
    facts = this_thread_facts();
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(facts.name, "create-context");
  EXPECT_GE(facts.stack, std::size_t{8388608});
}

TEST(RunOnThread, AnImpossibleStackIsAnErrorNotACrash) {
  bool ran = false;
  auto r = tq::platform::run_on_thread("too-big", std::size_t{1} << 62, [&] { ran = true; });
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(ran);
  EXPECT_NE(r.error().to_string().find("(os error "), std::string::npos);
}

TEST(StartDetached, RunsTheBodyOnANamedThreadWithoutWaitingForIt) {
  std::promise<void> release;
  std::promise<std::pair<bool, std::string>> seen;
  const std::thread::id caller = std::this_thread::get_id();
  auto r = tq::platform::start_detached("telemetry-ping", [&, gate = release.get_future().share()] {
    gate.wait();  // the caller returns while the body still waits here
    seen.set_value({caller != std::this_thread::get_id(), this_thread_facts().name});
  });
  ASSERT_TRUE(r.has_value());
  release.set_value();
  auto future = seen.get_future();
  // No time limit: the body uses this frame's promises, so the test must not leave before it is done.
  future.wait();
  const auto [other_thread, name] = future.get();
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(name, "telemetry-ping");
}

}  // namespace
