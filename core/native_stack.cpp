#include "core/native_stack.h"

#include <pthread.h>

#include <algorithm>

namespace zrk {

namespace {

// Room kept for raising the error and for the handlers that run after it
// (a quarter of a smaller stack).
constexpr size_t kReserve = size_t(1) << 20;
// Assumed when the thread's bounds cannot be read.
constexpr size_t kUnknownStack = size_t(4) << 20;

}  // namespace

void find_native_stack(Interp& in, const char* here) {
  void* low = nullptr;
  size_t size = 0;
  pthread_attr_t attr;
  bool known = pthread_getattr_np(pthread_self(), &attr) == 0;
  if (known) {
    known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
  }
  const char* bottom = static_cast<const char*>(low);
  if (known && bottom < here && here < bottom + size) {
    in.native_stack = {bottom + std::min(kReserve, size / 4), bottom + size};
  } else {
    in.native_stack = {here - kUnknownStack, here + kUnknownStack};
  }
}

}  // namespace zrk
