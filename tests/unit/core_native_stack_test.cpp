#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>

#include "core/native_stack.h"
#include "platform/pc.h"

namespace zrk {
namespace {

// Recurses with 1 KB frames until the guard says stop; a guard that let the
// recursion run past the thread's stack would crash the test instead.
[[gnu::noinline]] int depth_until_exhausted(Interp& in, int depth) {
  volatile char pad[1024];
  pad[0] = char(depth);
  if (native_stack_exhausted(in)) return depth;
  const int reached = depth_until_exhausted(in, depth + 1);
  pad[1] = pad[0];
  return reached;
}

struct Probe {
  Interp* in;
  int reached = 0;
};

void* probe(void* arg) {
  Probe& p = *static_cast<Probe*>(arg);
  p.reached = depth_until_exhausted(*p.in, 0);
  return nullptr;
}

int reached_on_thread(Interp& in, size_t stack) {
  Probe p{&in};
  pthread_attr_t attr;
  pthread_t thread;
  EXPECT_EQ(pthread_attr_init(&attr), 0);
  EXPECT_EQ(pthread_attr_setstacksize(&attr, stack), 0);
  EXPECT_EQ(pthread_create(&thread, &attr, probe, &p), 0);
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  return p.reached;
}

// The bounds follow the thread that checks: one interpreter used from a
// small thread, then a larger one, then the main thread stops each time
// inside that thread's own stack.
TEST(NativeStack, GuardStopsInsideEachThreadsStack) {
  auto pc = std::make_unique<PC>();
  Interp in{*pc};
  const int small = reached_on_thread(in, size_t(1) << 20);
  const int large = reached_on_thread(in, size_t(16) << 20);
  EXPECT_GT(small, 100);
  EXPECT_GT(large, 4 * small);
  EXPECT_GT(depth_until_exhausted(in, 0), 100);
}

}  // namespace
}  // namespace zrk
