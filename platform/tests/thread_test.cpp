#include "tq/platform/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

TEST(RunOnThread, RunsTheBodyToCompletionOnANamedThreadWithTheGivenStack) {
  std::size_t stack = 0;
  char name[16] = {};
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  auto r = tq::platform::run_on_thread("create-context", 8u << 20, [&] {
    other_thread = !pthread_equal(caller, pthread_self());
    pthread_getname_np(pthread_self(), name, sizeof name);
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(other_thread);
  EXPECT_STREQ(name, "create-context");
  EXPECT_GE(stack, std::size_t{8388608});
}

TEST(RunOnThread, AnImpossibleStackIsAnErrorNotACrash) {
  bool ran = false;
  auto r = tq::platform::run_on_thread("too-big", std::size_t{1} << 62, [&] { ran = true; });
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(ran);
  EXPECT_NE(r.error().to_string().find("(os error "), std::string::npos);
}
