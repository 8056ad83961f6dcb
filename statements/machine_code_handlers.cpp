// CALL, USR, and breaking machine code that runs away.
#include <functional>

#include "core/errors.h"
#include "core/install.h"
#include "core/text.h"
#include "core/tokens.h"
#include "expr/eval.h"
#include "input/keys.h"
#include "memory/variables.h"
#include "os/dos_errors.h"
#include "platform/pc.h"
#include "statements/machine_code.h"

namespace zrk {

namespace {

constexpr int kMaxCallParameters = 85;
constexpr uint64_t kEscapeAfterMs = 1000;

// CALL address {, variable}: the parameter block at &200 holds the count,
// then type code and address (word) of each variable.
Next call_statement(Interp& in) {
  uint16_t address = uint16_t(eval_integer(in));
  int count = 0;
  uint16_t entry = uint16_t(cell::call_block + 1);
  while (peek_char(in) == ',') {
    ++in.ptr;
    skip_spaces(in);
    VarRef v = find_or_create(in);
    if (count == kMaxCallParameters) raise_error(kArguments);
    in.ws[entry] = v.type;
    in.set_word(uint16_t(entry + 1), v.addr);
    entry = uint16_t(entry + 3);
    ++count;
  }
  in.ws[cell::call_block] = uint8_t(count);
  run_machine_code(in, address);
  return Next::Statement;
}

Value usr_function(Interp& in) {
  return Value::of_int(run_machine_code(in, uint16_t(eval_factor_integer(in))));
}

// The CPU's poll hook while a run-time is attached: the platform's hook
// (host events, timer ticks), then the Escape check for long runs.
struct RunawayCheck {
  Interp* in;
  std::function<void()> platform;
  uint32_t run = 0;  // Cpu::runs() of the run being timed
  uint64_t started_ms = 0;

  void operator()() {
    if (platform) platform();
    if (in->pc.cpu.running()) check();
  }

  // After a second of running, an Escape typed meanwhile stops the code
  // with "Escape" (*ESC OFF disables it).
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

void install_machine_code_handlers(Interp& in) {
  set_statement(in, tok::kCall, call_statement);
  set_function(in, tok::kUsr, usr_function);

  // Installing again (a new Interp on the same PC) re-targets the check
  // instead of stacking hooks.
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
