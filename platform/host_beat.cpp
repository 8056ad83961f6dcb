/*
 * Runs one detached thread that bumps a shared counter after each one-millisecond sleep.
 */
#include "platform/host_beat.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace zrk {

std::atomic<uint32_t> host_beats{0};

void start_host_beat() {
  static std::once_flag started;
  std::call_once(started, [] {
    // Signals stay with the run-time's own thread.
    sigset_t all, old;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so the mask is set before the thread exists
    // and put back after.
    pthread_sigmask(SIG_SETMASK, &all, &old);
    std::thread([] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host_beats.fetch_add(1, std::memory_order_relaxed);
      }
    }).detach();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  });
}

}  // namespace zrk
