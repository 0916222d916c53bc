#include <gtest/gtest.h>

namespace {

// Death tests fork. In one process with the mixer's and the software renderer's threads running, only
// the thread-safe style (the child runs the test program again from the start) is sound.
class ThreadsafeDeathTests : public ::testing::Environment {
  public:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[maybe_unused]] const ::testing::Environment* const threadsafeDeathTests =
    ::testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);

} // namespace
