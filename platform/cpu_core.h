// The 8086 core's state while code runs, shared by its parts: decoding and
// dispatch (cpu_ops.cpp), the arithmetic that sets flags itself
// (cpu_alu.cpp), the string instructions (cpu_string.cpp) and the traps
// into native services (cpu.cpp). The registers live here during a run and
// are copied to Cpu::regs (flags settled) whenever code outside the core
// may look at them: a service, the poll hook, the end of the run.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/cpu.h"
#include "platform/cpu_bus.h"
#include "platform/cpu_flags.h"
#include "platform/linear_address.h"

namespace zrk {

// One decoded ModR/M byte (eight bytes, so the table is indexed by a shift).
struct ModRM {
  uint8_t reg, reg8;    // the reg field: a word register, its byte register's byte index
  uint8_t rm, rm8;      // the same for the r/m field when it names a register
  uint8_t base, index;  // word registers summed for the address (8: the constant 0)
  uint8_t disp;         // displacement bytes: 0, 1 (sign-extended) or 2
  uint8_t kind;         // 0: a register; kDS or kSS: memory, by default in that segment
  static constexpr uint8_t kDS = 1, kSS = 2;
  bool mem() const { return kind != 0; }
};
static_assert(sizeof(ModRM) == 8);

// The byte index of byte register i (AL CL DL BL AH CH DH BH) in the word registers.
constexpr uint8_t byte_index(int i) { return uint8_t((i & 3) * 2 + (i >> 2)); }

constexpr ModRM decode_modrm(int m) {
  const int mod = m >> 6, reg = (m >> 3) & 7, rm = m & 7;
  constexpr uint8_t kNone = 8, kBX = 3, kBP = 5, kSI = 6, kDI = 7;
  constexpr uint8_t kBase[8] = {kBX, kBX, kBP, kBP, kSI, kDI, kBP, kBX};
  constexpr uint8_t kIndex[8] = {kSI, kDI, kSI, kDI, kNone, kNone, kNone, kNone};
  ModRM d{uint8_t(reg), byte_index(reg), uint8_t(rm), byte_index(rm), kNone, kNone, 0, 0};
  if (mod == 3) return d;
  d.base = kBase[rm];
  d.index = kIndex[rm];
  d.disp = uint8_t(mod == 2 ? 2 : mod);
  if (mod == 0 && rm == 6) {  // a plain 16-bit address
    d.base = kNone;
    d.disp = 2;
  }
  d.kind = d.base == kBP ? ModRM::kSS : ModRM::kDS;
  return d;
}

struct ModRMTable {
  ModRM entry[256];
  constexpr ModRMTable() : entry() {
    for (int m = 0; m < 256; ++m) entry[m] = decode_modrm(m);
  }
};
inline constexpr ModRMTable kModRM;

// The field read by a load of its own. Registers just written a field at a
// time are copied with these: a copy merged into wider loads would read
// several fields just stored and wait for those stores to complete.
[[gnu::always_inline]] inline uint16_t load_apart(const uint16_t& field) {
  return static_cast<const volatile uint16_t&>(field);
}

// A decoded r/m operand: a register, or segment base and offset.
struct Operand {
  const ModRM* m;
  uint32_t seg = 0;
  uint16_t off = 0;
};

struct CpuCore {
  enum Segment { ES, CS, SS, DS };
  enum Word { AX, CX, DX, BX, SP, BP, SI, DI };

  explicit CpuCore(Cpu& cpu);

  // --- state -----------------------------------------------------------
  // Set by load().
  uint16_t reg[9];          // AX CX DX BX SP BP SI DI, then the constant 0
  uint16_t sreg[4];         // ES CS SS DS
  uint32_t base[4];         // their bases (segment * 16)
  uint16_t ip;
  // CS's first byte when CS can be read in place
  // (CpuBus::readable_segment), else null.
  const uint8_t* code = nullptr;
  LazyFlags flags;
  // Bases of the accesses that default to DS and to SS: an override
  // prefix replaces both for one instruction.
  uint32_t ds_base, ss_base;
  bool overridden;
  uint8_t rep = 0;          // 0, F2h or F3h
  // The state of the run in progress, which a nested run (at a callout)
  // saves and puts back.
  struct RunState {
    int32_t left = 0;       // instructions left in the block after the current one
    bool returned = false;  // the run reached its return stub
    bool trapped = false;   // the last instruction was a trap into a service
    // Cpu::regs as the caller of the run left them, put back when the run
    // ends. A run changes Cpu::regs only at its callouts, so the first one
    // saves them here.
    std::optional<Registers>* caller = nullptr;
  } current;
  // Executed since construction; while a block runs, its whole budget is
  // counted in, and what is left is taken off when it ends (a callout ends
  // it, so services and nested runs see the exact count).
  uint64_t instructions = 0;
  uint64_t next_poll = Cpu::kPollInterval;
  CpuBus bus;
  Cpu& cpu;
  PC& pc;

  // --- moving the state in and out ---------------------------------------
  void load(const Registers& r);
  inline void load_entry(const Registers& r);  // all but CS:IP
  inline void store(Registers& r);
  // Runs f (a service, the poll hook) with the registers in cpu.regs,
  // and carries on from what it leaves there, in a new block.
  template <class F>
  void callout(F&& f) {
    end_block();
    if (current.caller && !*current.caller) current.caller->emplace(cpu.regs);
    store(cpu.regs);
    f();
    load(cpu.regs);
  }

  // --- running -----------------------------------------------------------
  // Runs until the code reaches the return stub: blocks of instructions up
  // to each multiple of Cpu::kPollInterval, then the poll; one instruction
  // at a time while TF is set.
  void run_to_return();
  void poll();
  // Runs up to n instructions (fewer when the run returns or TF comes on);
  // Cpu::instructions counts them.
  void run(int32_t n);
  // Runs one instruction and then the single-step interrupt if TF was set.
  void step();
  // Ends the current block after this instruction.
  void end_block() {
    instructions -= uint32_t(current.left);
    current.left = 0;
  }
  // Prefixes and the instruction after them, from the prefix op with IP
  // at past it; returns the IP after the instruction.
  uint16_t prefixed(uint8_t op, uint16_t at);
  // F1h (at ip - 1) in the ROM trap area: ends the run at the return stub
  // or calls the service; false elsewhere.
  bool trap() {
    if (base[CS] + uint16_t(ip - 1) != kReturnStub || bus.plain()) return service_trap();
    return_reached();
    return true;
  }
  // After RETF or IRET to CS:offset: the return stub, when that is where
  // they went and it falls in the same block, runs at once (as the next
  // instruction of the block); the IP after that.
  uint16_t far_returned(uint16_t offset) {
    if (base[CS] + offset != kReturnStub || current.left == 0 || bus.plain()) return offset;
    --current.left;
    return_reached();
    return uint16_t(offset + 1);
  }
  void return_reached() {
    current.returned = true;
    current.trapped = true;
    end_block();
  }
  static constexpr uint32_t kReturnStub = linear(rom::segment, rom::return_stub);
  bool service_trap();

  // --- registers ---------------------------------------------------------
  uint8_t& byte_reg(int index) { return reinterpret_cast<uint8_t*>(reg)[index]; }
  uint8_t al() { return byte_reg(0); }
  uint8_t ah() { return byte_reg(1); }
  // (Each base is set from the value, not read back from base[]: a read
  // spanning fields just written one at a time stalls the host.)
  [[gnu::always_inline]] void set_sreg(int i, uint16_t v) {
    const uint32_t b = uint32_t(v) << 4;
    sreg[i] = v;
    base[i] = b;
    if (i == CS) set_code(CpuBus::readable_segment(b) ? bus.segment(b) : nullptr);
    if (!overridden && i == DS) ds_base = b;
    if (!overridden && i == SS) ss_base = b;
  }
  // A block runs from one of the two tables, by whether CS is read in place.
  void set_code(const uint8_t* c) {
    if (!c != !code) end_block();
    code = c;
  }
  void set_flags_word(uint16_t v);  // POPF, IRET

  // --- fetch, operands, stack --------------------------------------------
  // D (direct): CS can be read in place, and the handler has found that
  // none of its data or stack accesses needs a check (needs_check), so they
  // go to memory in place. Without D every access is checked.

  // Whether an access at seg:off (W: of a word) must be checked: the
  // segment is not direct, a word wraps at its end, or a store concerns
  // the memory watch.
  template <bool W>
  [[gnu::always_inline]] bool needs_check(uint32_t seg, uint16_t off, bool store) const {
    return !CpuBus::direct_segment(seg) || (W && off == 0xFFFF) ||
           (store && bus.watched<W>(seg + off));
  }
  // The same for the word a push stores and the word a pop reads.
  [[gnu::always_inline]] bool push_needs_check() const {
    return needs_check<true>(base[SS], uint16_t(reg[SP] - 2), true);
  }
  [[gnu::always_inline]] bool pop_needs_check() const {
    return needs_check<true>(base[SS], reg[SP], false);
  }

  // Instruction bytes at CS:at, moving at past them.
  template <bool D = false>
  [[gnu::always_inline]] uint8_t fetch8(uint16_t& at) {
    if constexpr (D) return code[at++];
    else return bus.read8(base[CS], at++);
  }
  template <bool D = false>
  [[gnu::always_inline]] uint16_t fetch16(uint16_t& at) {
    uint16_t v;
    if constexpr (D) v = CpuBus::read16_in(code, at);
    else v = bus.read16(base[CS], at);
    at = uint16_t(at + 2);
    return v;
  }

  template <bool D = false>
  [[gnu::always_inline]] Operand modrm(uint16_t& at) {
    const ModRM& m = kModRM.entry[fetch8<D>(at)];
    Operand o{&m};
    if (m.mem()) {
      uint16_t off = uint16_t(reg[m.base] + reg[m.index]);
      if (m.disp != 0) {
        if (m.disp == 1) off = uint16_t(off + int8_t(fetch8<D>(at)));
        else off = uint16_t(off + fetch16<D>(at));
      }
      o.off = off;
      o.seg = m.kind == ModRM::kSS ? ss_base : ds_base;
    }
    return o;
  }
  template <bool W, bool D = false>
  uint16_t read(uint32_t seg, uint16_t off) {
    if constexpr (D) {
      if (!W) return bus.segment(seg)[off];
      uint16_t v;
      std::memcpy(&v, bus.segment(seg) + off, 2);
      return v;
    } else {
      return W ? bus.read16(seg, off) : bus.read8(seg, off);
    }
  }
  template <bool W, bool D = false>
  void write(uint32_t seg, uint16_t off, uint16_t v) {
    if constexpr (D) {
      if (W) std::memcpy(bus.segment(seg) + off, &v, 2);
      else bus.segment(seg)[off] = uint8_t(v);
    } else {
      if (W) bus.write16(seg, off, v);
      else bus.write8(seg, off, uint8_t(v));
    }
  }
  template <bool W, bool D = false>
  uint16_t get_rm(const Operand& o) {
    if (!o.m->mem()) return W ? reg[o.m->rm] : byte_reg(o.m->rm8);
    return read<W, D>(o.seg, o.off);
  }
  template <bool W, bool D = false>
  void set_rm(const Operand& o, uint16_t v) {
    if (!o.m->mem()) {
      if (W) reg[o.m->rm] = v;
      else byte_reg(o.m->rm8) = uint8_t(v);
      return;
    }
    write<W, D>(o.seg, o.off, v);
  }
  template <bool W>
  uint16_t get_reg(const ModRM& m) { return W ? reg[m.reg] : byte_reg(m.reg8); }
  template <bool W>
  void set_reg(const ModRM& m, uint16_t v) {
    if (W) reg[m.reg] = v;
    else byte_reg(m.reg8) = uint8_t(v);
  }

  template <bool D = false>
  void push(uint16_t v) {
    reg[SP] = uint16_t(reg[SP] - 2);
    write<true, D>(base[SS], reg[SP], v);
  }
  template <bool D = false>
  uint16_t pop() {
    uint16_t v = read<true, D>(base[SS], reg[SP]);
    reg[SP] = uint16_t(reg[SP] + 2);
    return v;
  }
  // A far return address as CALL FAR pushes it (segment, then offset) and
  // RETF pops it, setting CS and giving the offset: one store or load when
  // the four bytes lie in a direct stack segment without wrapping (and, for
  // the store, concern no memory watch).
  void push_far(uint16_t segment, uint16_t offset) {
    const uint16_t to = uint16_t(reg[SP] - 4);
    const uint32_t a = base[SS] + to;
    if (to > 0xFFFC || !CpuBus::direct_segment(base[SS]) || bus.watched<true>(a) ||
        bus.watched<true>(a + 2)) [[unlikely]] {
      push(segment);
      push(offset);
      return;
    }
    const uint32_t v = offset | uint32_t(segment) << 16;
    std::memcpy(bus.segment(base[SS]) + to, &v, 4);
    reg[SP] = to;
  }
  uint16_t pop_far() {
    const uint16_t sp = reg[SP];
    if (sp > 0xFFFC || !CpuBus::direct_segment(base[SS])) [[unlikely]] {
      const uint16_t offset = pop();
      set_sreg(CS, pop());
      return offset;
    }
    uint32_t v;
    std::memcpy(&v, bus.segment(base[SS]) + sp, 4);
    reg[SP] = uint16_t(sp + 4);
    set_sreg(CS, uint16_t(v >> 16));
    return uint16_t(v);
  }

  // --- control -----------------------------------------------------------
  void interrupt(uint8_t vector);
  void iret();
  void halt();
  uint8_t port_in(uint16_t port);
  void port_out(uint16_t port, uint8_t v);

  // --- instructions that set the flags themselves (cpu_alu.cpp) ---------
  uint16_t shift(int op, bool w, uint16_t value, unsigned count);
  void multiply(bool w, bool is_signed, uint16_t src);
  bool divide(bool w, bool is_signed, uint16_t src);  // false: INT 0
  void decimal_adjust(bool subtract);                 // DAA, DAS
  void ascii_adjust(bool subtract);                   // AAA, AAS
  void ascii_multiply(uint8_t base);                  // AAM
  void ascii_divide(uint8_t base);                    // AAD

  // --- string instructions (cpu_string.cpp) -------------------------------
  void string_op(uint8_t op);
};

// Field by field (each load_apart).
[[gnu::always_inline]] inline void CpuCore::load_entry(const Registers& r) {
  reg[AX] = load_apart(r.ax);
  reg[CX] = load_apart(r.cx);
  reg[DX] = load_apart(r.dx);
  reg[BX] = load_apart(r.bx);
  reg[SP] = load_apart(r.sp);
  reg[BP] = load_apart(r.bp);
  reg[SI] = load_apart(r.si);
  reg[DI] = load_apart(r.di);
  overridden = false;
  set_sreg(ES, load_apart(r.es));
  set_sreg(SS, load_apart(r.ss));
  set_sreg(DS, load_apart(r.ds));
  flags.load(r.flags);
  // A service or the poll hook may have set TF: it acts from the next
  // instruction, which the run loop single-steps.
  if (flags.get(flag::tf)) end_block();
}

[[gnu::always_inline]] inline void CpuCore::store(Registers& r) {
  r.ax = load_apart(reg[AX]);
  r.cx = load_apart(reg[CX]);
  r.dx = load_apart(reg[DX]);
  r.bx = load_apart(reg[BX]);
  r.sp = load_apart(reg[SP]);
  r.bp = load_apart(reg[BP]);
  r.si = load_apart(reg[SI]);
  r.di = load_apart(reg[DI]);
  r.es = load_apart(sreg[ES]);
  r.cs = load_apart(sreg[CS]);
  r.ss = load_apart(sreg[SS]);
  r.ds = load_apart(sreg[DS]);
  r.ip = ip;
  r.flags = flags.word();
}

}  // namespace zrk
