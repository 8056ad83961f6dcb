// The 8086 interpreter over the PC's memory bus, and the traps by which 8086
// code reaches native services.
//
// Traps: at reset every interrupt-vector entry points at a stub in the ROM
// segment (F000h). When the CPU reaches a stub it returns to the interrupted
// code as IRET would and then calls the native service registered for that
// vector with the caller's registers, so a service behaves like the INT
// instruction itself. Code may hook a vector and chain to the old entry.
// Vectors without a service just return.
//
// Built-in routines: the four workspace routine vectors (&300-&30F) start
// out holding ROM addresses (rom::routine_for_vector). Reaching one of those
// stubs by a far call calls the registered routine service and returns as
// RETF would. The run-time calls the service directly when a vector still
// holds its built-in address (call_vector in core/vectors.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include "platform/rom.h"

namespace zrk {

class PC;
struct CpuCore;

// FLAGS bits.
namespace flag {
constexpr uint16_t cf = 0x0001, pf = 0x0004, af = 0x0010, zf = 0x0040, sf = 0x0080;
constexpr uint16_t tf = 0x0100, intr = 0x0200, df = 0x0400, of = 0x0800;
constexpr uint16_t fixed_ones = 0xF002;  // bits 1 and 12-15 read as 1 on an 8086
}  // namespace flag

// The 8086 register file. The general registers are in the encoding order
// of the ModR/M reg field (AX CX DX BX SP BP SI DI).
struct Registers {
  uint16_t ax = 0, cx = 0, dx = 0, bx = 0, sp = 0, bp = 0, si = 0, di = 0;
  uint16_t es = 0, cs = 0, ss = 0, ds = 0;
  uint16_t ip = 0;
  uint16_t flags = flag::fixed_ones;

  uint8_t al() const { return uint8_t(ax); }
  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t cl() const { return uint8_t(cx); }
  uint8_t ch() const { return uint8_t(cx >> 8); }
  uint8_t dl() const { return uint8_t(dx); }
  uint8_t dh() const { return uint8_t(dx >> 8); }
  void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | v << 8); }
  void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
  void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | v << 8); }
  void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
  void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | v << 8); }
  void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
  void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | v << 8); }

  bool flag_set(uint16_t f) const { return (flags & f) != 0; }
  void set_flag(uint16_t f, bool on) { flags = uint16_t(on ? flags | f : flags & ~f); }
  bool carry() const { return flag_set(flag::cf); }
  void set_carry(bool on) { set_flag(flag::cf, on); }
  bool zero() const { return flag_set(flag::zf); }
  void set_zero(bool on) { set_flag(flag::zf, on); }
};

// A native service: entered with the live registers of the code that
// trapped (or the caller's registers for a direct call); changes to them
// are what the code sees afterwards. A service may run 8086 code itself
// (nested call_far) and may throw; the CPU state is unwound.
using Service = std::function<void(Registers&)>;

class Cpu {
 public:
  explicit Cpu(PC& pc);
  ~Cpu();

  // Points every interrupt vector at its ROM stub, writes the stubs and
  // clears the registers. Registered services are kept.
  void reset();

  // The live registers while 8086 code runs (services read and set them).
  Registers regs;

  void set_interrupt_service(uint8_t vector, Service service);
  void set_handler_service(rom::Handler handler, Service service);
  void set_routine_service(rom::Routine routine, Service service);
  // Runs the routine's native service on r (no 8086 code involved); a
  // routine without a service does nothing.
  void call_routine(rom::Routine routine, Registers& r);

  // Far-calls segment:offset with the registers r (CS:IP are set from the
  // target, the far return address is pushed at SS:SP) and runs until the
  // code far-returns to that address. r receives the registers then.
  // Runs nest (code -> service -> code) at most kMaxNesting deep; a call
  // beyond that returns at once with r unchanged, so code that recurses
  // through a service cannot exhaust the host stack.
  static constexpr int kMaxNesting = 32;
  void call_far(uint16_t segment, uint16_t offset, Registers& r);
  // Issues INT vector with the registers r as 8086 code would, through the
  // interrupt table, so hooks installed by 8086 code run.
  void interrupt(uint8_t vector, Registers& r);
  // Runs the interrupt handler at segment:offset as INT would reach it
  // (flags pushed, IF and TF cleared, IRET returns); a ROM stub's service
  // is called directly. A native handler chains to the vector it replaced
  // with this.
  void call_handler(uint16_t segment, uint16_t offset, Registers& r);

  // Executes one instruction (with its prefixes) at regs.CS:IP. A trap
  // stub is one instruction.
  void step();

  // Called every kPollInterval instructions while code runs (between
  // instructions: the count is of instructions since construction), and
  // while it halts: the place to pump host events, deliver timer ticks and
  // break runaway code (by throwing).
  static constexpr uint32_t kPollInterval = 1u << 16;
  void set_poll_hook(std::function<void()> hook) { poll_hook_ = std::move(hook); }
  const std::function<void()>& poll_hook() const { return poll_hook_; }

  // True while call_far or call_handler runs 8086 code (also inside the
  // native services that code reaches).
  bool running() const { return run_depth_ > 0; }
  // Outermost runs started so far (tells one run from the next).
  uint32_t runs() const { return runs_; }

  // Test vectors: every address is plain RAM (the EGA window is not mapped,
  // the ROM is writable, F1h is never a trap) and ports read FFh.
  void set_plain_memory(bool plain);

  // Instructions executed since construction.
  uint64_t instructions() const;

 private:
  // Runs 8086 code from the registers r at segment:offset, once enter has
  // pushed the return address, until it reaches the return stub; r
  // receives the registers then.
  template <class Enter>
  void run_from(Registers& r, uint16_t segment, uint16_t offset, Enter&& enter);
  void poll();
  // HLT: waits for the next timer tick (a bounded wait).
  void wait_for_tick();

  struct RunScope;

  PC& pc_;
  Service interrupt_services_[256];
  Service routine_services_[rom::kRoutines];
  Service handler_services_[rom::kHandlers];
  std::function<void()> poll_hook_;
  // One core for every run: a nested run takes it over and the run it
  // interrupted reloads it from regs when its callout returns.
  std::unique_ptr<CpuCore> core_;
  int run_depth_ = 0;    // nesting of call_far / call_handler
  uint32_t runs_ = 0;
  friend struct CpuCore;
};

}  // namespace zrk
