#include "platform/cpu.h"

#include <optional>
#include <utility>

#include "platform/cpu_core.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Flags a POPF or IRET can change; the others read as fixed values.
constexpr uint16_t kWritableFlags = 0x0FD5;

}  // namespace

// --- the core at the boundary ----------------------------------------------

CpuCore::CpuCore(Cpu& c)
    : bus(c.pc_, c.pc_.bus_memory({}), false, c.pc_.watch, kWorkspaceBase), cpu(c), pc(c.pc_) {
  reg[8] = 0;
  load(Registers{});
}

void CpuCore::load(const Registers& r) {
  load_entry(r);
  set_sreg(CS, r.cs);
  ip = r.ip;
}

void CpuCore::set_flags_word(uint16_t v) {
  flags.load(uint16_t((v & kWritableFlags) | flag::fixed_ones));
  if (flags.get(flag::tf)) end_block();
}

void CpuCore::interrupt(uint8_t vector) {
  push(flags.word());
  flags.set(flag::intr, false);
  flags.set(flag::tf, false);
  push_far(sreg[CS], ip);
  const FarPointer handler = pc.vector(vector);
  ip = handler.offset;
  set_sreg(CS, handler.segment);
}

void CpuCore::iret() {
  ip = pop_far();
  set_flags_word(pop());
}

// HLT: waits for an interrupt. Only the timer interrupts, so with IF clear
// (or no devices) the CPU carries on at once.
void CpuCore::halt() {
  if (bus.plain() || !flags.get(flag::intr)) return;
  callout([this] { cpu.wait_for_tick(); });
}

uint8_t CpuCore::port_in(uint16_t port) { return bus.plain() ? 0xFF : pc.in8(port); }

void CpuCore::port_out(uint16_t port, uint8_t v) {
  if (!bus.plain()) pc.out8(port, v);
}

bool CpuCore::service_trap() {
  if (bus.plain()) return false;
  const uint32_t at = linear(sreg[CS], uint16_t(ip - 1));
  if (at < rom::rom_start || at >= rom::rom_start + rom::trap_area_end) return false;
  const uint16_t off = uint16_t(at - rom::rom_start);
  const uint16_t routines = rom::routine_stub(rom::Routine(0));
  const uint16_t handlers = rom::handler_stub(rom::Handler(0));
  const Service* service;
  if (off & 3) return false;
  if (off < rom::interrupt_stub(255) + 4) {
    iret();
    service = &cpu.interrupt_services_[off >> 2];
  } else if (off >= routines && off < rom::routine_stub(rom::Routine(rom::kRoutines))) {
    ip = pop_far();
    service = &cpu.routine_services_[(off - routines) >> 2];
  } else if (off >= handlers && off < rom::handler_stub(rom::Handler(rom::kHandlers))) {
    iret();
    service = &cpu.handler_services_[(off - handlers) >> 2];
  } else {
    return false;
  }
  current.trapped = true;
  if (*service) callout([this, service] { (*service)(cpu.regs); });
  return true;
}

// --- the CPU ------------------------------------------------------------

Cpu::Cpu(PC& pc) : pc_(pc), core_(std::make_unique<CpuCore>(*this)) {}

Cpu::~Cpu() = default;

void Cpu::set_plain_memory(bool plain) { core_->bus.set_plain(plain); }

uint64_t Cpu::instructions() const { return core_->instructions; }

// The timer keeps this object's address as the context of its callback, so the Cpu must not move
// or go away while the timer can still call it.
void Cpu::reset() {
  install_trap_stubs(pc_);
  regs = Registers{};
  // The tick interrupts the code that runs (not while it has interrupts
  // disabled), or runs on the ROM stack when none does.
  pc_.timer.set_tick_runner(
      [](void* context) {
        Cpu& cpu = *static_cast<Cpu*>(context);
        // The handler works on a copy, so its register changes do not reach the interrupted code.
        Registers r = cpu.regs;
        if (cpu.running()) {
          // With interrupts disabled, this call returns without running the handler and leaves no
          // note to run it later.
          if (!r.flag_set(flag::intr)) return;
        } else {
          // Between runs, regs need not hold a usable stack, so the handler gets fresh registers
          // with SS:SP on a stack set aside for host calls.
          r = Registers{};
          r.ss = rom::native_stack_segment;
          r.sp = rom::native_stack_top;
          r.flags = flag::fixed_ones | flag::intr;
        }
        cpu.interrupt(0x1C, r);
      },
      this);
}

// Replaces any earlier service. With an empty one the stub still returns to its caller but does
// nothing else.
void Cpu::set_interrupt_service(uint8_t vector, Service service) {
  interrupt_services_[vector] = std::move(service);
}

void Cpu::set_handler_service(rom::Handler handler, Service service) {
  handler_services_[int(handler)] = std::move(service);
}

void Cpu::set_routine_service(rom::Routine routine, Service service) {
  routine_services_[int(routine)] = std::move(service);
}

// Calls the host function directly: no emulated instruction runs and no return address is popped
// from the emulated stack.
void Cpu::call_routine(rom::Routine routine, Registers& r) {
  if (const Service& s = routine_services_[int(routine)]) s(r);
}

void Cpu::step() {
  core_->load(regs);
  core_->step();
  core_->store(regs);
}

void Cpu::poll() {
  if (poll_hook_) poll_hook_();
}

void Cpu::wait_for_tick() {
  uint32_t before = pc_.timer.ticks();
  for (int guard = 0; guard < 1000 && pc_.timer.ticks() == before; ++guard) {
    poll();
    if (pc_.timer.ticks() != before) break;
    pc_.clock.sleep_ms(pc_.timer.ms_to_next_tick() + 1);
    pc_.timer.service();
  }
}

// Starts a run on the core, and puts back the state of the run it
// interrupts (a nested run, at a callout) however it ends: the core's
// RunState, and Cpu::regs if the run changed them.
struct Cpu::RunScope {
  Cpu& cpu;
  CpuCore& core;
  CpuCore::RunState outer;
  std::optional<Registers> regs;  // saved at the run's first callout
  explicit RunScope(Cpu& c) : cpu(c), core(*c.core_), outer(core.current) {
    core.current = CpuCore::RunState{};
    core.current.caller = &regs;
    if (cpu.run_depth_++ == 0) ++cpu.runs_;
  }
  ~RunScope() {
    if (regs) cpu.regs = *regs;
    core.current = outer;
    --cpu.run_depth_;
  }
};

template <class Enter>
void Cpu::run_from(Registers& r, uint16_t segment, uint16_t offset, Enter&& enter) {
  if (run_depth_ >= kMaxNesting) return;
  if (&r == &regs) {  // r is of an outer run, which the scope puts back
    Registers copy = r;
    run_from(copy, segment, offset, enter);
    r = copy;
    return;
  }
  RunScope scope(*this);
  CpuCore& core = *core_;
  core.load_entry(r);
  enter(core);
  core.set_sreg(CpuCore::CS, segment);
  core.ip = offset;
  core.run_to_return();
  core.store(r);
}

void Cpu::call_far(uint16_t segment, uint16_t offset, Registers& r) {
  run_from(r, segment, offset,
           [](CpuCore& core) { core.push_far(rom::segment, rom::return_stub); });
}

void Cpu::interrupt(uint8_t vector, Registers& r) {
  const FarPointer handler = pc_.vector(vector);
  call_handler(handler.segment, handler.offset, r);
}

void Cpu::call_handler(uint16_t seg, uint16_t off, Registers& r) {
  if (seg == rom::segment) {
    const Service* s = nullptr;
    if (off < rom::interrupt_stub(255) + 4 && (off & 3) == 0) s = &interrupt_services_[off >> 2];
    for (int h = 0; h < rom::kHandlers; ++h)
      if (off == rom::handler_stub(rom::Handler(h))) s = &handler_services_[h];
    if (s) {
      if (*s) (*s)(r);
      return;
    }
  }
  run_from(r, seg, off, [](CpuCore& core) {
    // The handler's IRET returns to the return stub.
    core.push(core.flags.word());
    core.push_far(rom::segment, rom::return_stub);
    core.flags.set(flag::intr, false);
    core.flags.set(flag::tf, false);
  });
}

}  // namespace zrk
