// The timer tick: PIT channel 0 at 1,193,182 / 65536 Hz (about 18.2 Hz),
// counted from the host clock into the BIOS tick count (0040:006C) and
// delivered as INT 1Ch at safe points (service()).
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Timer {
 public:
  explicit Timer(PC& pc) : pc_(pc) {}

  // Starts counting from now.
  void reset();
  // Ticks that have fallen due since the last call (the count advances).
  uint32_t take_due_ticks();
  // Runs the INT 1Ch chain once for every due tick; at most a few per call
  // so a long pause does not replay a burst.
  void service();
  // Runs INT 1Ch once (through the vector table); installed by whoever
  // runs 8086 code. Without it, ticks are only counted.
  using TickRunner = void (*)(void* context);
  void set_tick_runner(TickRunner runner, void* context) {
    runner_ = runner;
    runner_context_ = context;
  }
  uint32_t ticks() const { return ticks_; }
  // Milliseconds until the next tick falls due.
  uint32_t ms_to_next_tick() const;

  static constexpr int kMaxBurst = 4;

 private:
  PC& pc_;
  uint64_t start_ms_ = 0;
  uint32_t ticks_ = 0;
  TickRunner runner_ = nullptr;
  void* runner_context_ = nullptr;
  bool in_service_ = false;
};

}  // namespace zrk
