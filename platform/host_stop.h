// Requests from outside to end the run: SIGTERM, SIGINT and SIGHUP are
// recorded, and the run takes the request at its next Escape look-ahead
// (every few statements), keyboard look or wait, or machine-code poll,
// leaving through the exit path. The same signal again while that runs
// ends the process at once.
#pragma once
#include <atomic>

namespace zrk {

// The signal recorded by the handlers, or 0.
extern std::atomic<int> host_stop_pending;

// Installs (and later restores) the handlers of the three signals.
void install_host_stop_signals();
void restore_host_stop_signals();

// The signal that asked the run to end, or 0: one load.
inline int host_stop_signal() { return host_stop_pending.load(std::memory_order_relaxed); }

}  // namespace zrk
