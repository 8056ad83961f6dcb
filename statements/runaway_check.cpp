#include "statements/runaway_check.h"

#include <functional>

#include "core/loop.h"
#include "core/poll.h"
#include "core/workspace_map.h"
#include "platform/host_stop.h"
#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint64_t kEscapeAfterMs = 1000;

// The CPU's poll hook while a run-time is attached: the platform's hook
// (host events, timer ticks), a stop the host asked for, then the Escape
// check for long runs.
struct RunawayCheck {
  Interp* in;
  std::function<void()> platform;
  uint32_t run = 0;  // Cpu::runs() of the run being timed
  uint64_t started_ms = 0;

  void operator()() {
    if (platform) platform();
    if (host_stop_signal() != 0) exit_to_dos(*in);
    if (in->pc.cpu.running()) check();
  }

  void check() {
    PC& pc = in->pc;
    uint64_t now = pc.clock.monotonic_ms();
    if (run != pc.cpu.runs()) {
      run = pc.cpu.runs();
      started_ms = now;
      return;
    }
    if (now - started_ms < kEscapeAfterMs) return;
    // Headless runs end through the idle-poll limit once the key script is spent.
    if (!pc.keyboard.live_input()) pc.keyboard.look(true);
    escape_lookahead(*in);
    if (in->ws[cell::sys_flags] & cell::flag_escape_pending) check_critical_and_escape(*in);
  }
};

}  // namespace

void install_runaway_check(Interp& in) {
  Cpu& cpu = in.pc.cpu;
  std::function<void()> hook = cpu.poll_hook();
  if (RunawayCheck* existing = hook.target<RunawayCheck>()) {
    existing->in = &in;
    cpu.set_poll_hook(std::move(hook));
    return;
  }
  cpu.set_poll_hook(RunawayCheck{&in, std::move(hook)});
}

}  // namespace zrk
