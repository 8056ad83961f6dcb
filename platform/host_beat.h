// The host clock's beat: a host thread advances a count every millisecond,
// so code polled far more often than that can tell with one load whether
// the clock is worth reading yet.
#pragma once
#include <atomic>
#include <cstdint>

namespace zrk {

extern std::atomic<uint32_t> host_beats;

// Starts the thread (once per process).
void start_host_beat();

inline uint32_t host_beat() { return host_beats.load(std::memory_order_relaxed); }

}  // namespace zrk
