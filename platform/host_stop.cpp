#include "platform/host_stop.h"

#include <atomic>
#include <csignal>

namespace zrk {

std::atomic<int> host_stop_pending{0};

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::atomic<int>::is_always_lock_free);  // safe in a handler
struct sigaction saved[3];

void on_signal(int signal) {
  int none = 0;
  if (host_stop_pending.compare_exchange_strong(none, signal) || none != signal) return;
  // The same signal again: end now, as the signal's default would have.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void install_host_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocking wait returns and looks again
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &saved[i]);
}

void restore_host_stop_signals() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved[i], nullptr);
}

}  // namespace zrk
