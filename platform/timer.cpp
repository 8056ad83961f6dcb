/*
 * Turns elapsed host milliseconds into timer ticks and runs the installed runner for those newly
 * due. Totals are recomputed from start_ms_ each time, so rounding does not accumulate; ticks_
 * records what was already handed out.
 */
#include "platform/timer.h"

#include "platform/pc.h"

namespace zrk {

namespace {
constexpr uint64_t kTickDivisor = 65536;
// Ticks in ms milliseconds: ms * 1193182 / 65536 / 1000.
uint64_t ticks_in(uint64_t ms) { return ms * kPitHz / (kTickDivisor * 1000); }
constexpr uint32_t kTicksPerDay = 0x1800B0;
}  // namespace

void Timer::reset() {
  start_ms_ = pc_.clock.monotonic_ms();
  ticks_ = 0;
}

uint32_t Timer::take_due_ticks() {
  uint64_t total = ticks_in(pc_.clock.monotonic_ms() - start_ms_);
  uint32_t due = uint32_t(total - ticks_);
  ticks_ = uint32_t(total);
  if (due) {
    // BIOS tick count since midnight (0040:006C), from the DOS clock.
    uint32_t count = uint32_t(uint64_t(pc_.clock.centiseconds_of_day()) * kPitHz /
                              (kTickDivisor * 100)) % kTicksPerDay;
    uint8_t* p = pc_.bios_data().bytes(0x46C, 4);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(count >> (8 * i));
  }
  return due;
}

uint32_t Timer::ms_to_next_tick() const {
  uint64_t elapsed = pc_.clock.monotonic_ms() - start_ms_;
  uint64_t next = uint64_t(ticks_) + 1;
  // Rounded up to undo the floor in ticks_in(): tick 1 falls at 54.93 ms, so 55 is the first whole
  // millisecond that yields it.
  uint64_t at = (next * kTickDivisor * 1000 + kPitHz - 1) / kPitHz;
  return at > elapsed ? uint32_t(at - elapsed) : 0;
}

void Timer::service() {
  // A runner that reaches service() again returns here before taking ticks, so they stay due for
  // later.
  if (in_service_) return;
  uint32_t due = take_due_ticks();
  if (!due || !runner_) return;
  if (due > uint32_t(kMaxBurst)) due = kMaxBurst;
  in_service_ = true;
  try {
    for (uint32_t i = 0; i < due; ++i) runner_(runner_context_);
  } catch (...) {
    in_service_ = false;
    throw;
  }
  in_service_ = false;
}

}  // namespace zrk
