// Decoding and dispatch: one handler per opcode, found in a table by the
// opcode byte. Handlers that differ only in an operand size, register or
// ALU operation are one template.
#include <utility>

#include "platform/cpu_core.h"

namespace zrk {

namespace {

using C = CpuCore;
using Op = void (*)(C&);

template <bool W>
uint16_t acc(C& c) { return W ? c.reg[C::AX] : c.al(); }
template <bool W>
void set_acc(C& c, uint16_t v) {
  if (W) c.reg[C::AX] = v;
  else c.byte_reg(0) = uint8_t(v);
}
template <bool W>
uint16_t imm(C& c) { return W ? c.fetch16() : c.fetch8(); }

void jump_short(C& c, bool taken) {
  const int8_t d = int8_t(c.fetch8());
  if (taken) c.ip = uint16_t(c.ip + d);
}

// --- arithmetic and moves ---------------------------------------------

// ALU r/m, reg (TO_REG false) or reg, r/m.
template <int OP, bool W, bool TO_REG>
void alu_modrm(C& c) {
  const Operand o = c.modrm();
  if (TO_REG) {
    const uint16_t res = c.flags.alu<W>(OP, c.get_reg<W>(*o.m), c.get_rm<W>(o));
    if (OP != 7) c.set_reg<W>(*o.m, res);
  } else {
    const uint16_t res = c.flags.alu<W>(OP, c.get_rm<W>(o), c.get_reg<W>(*o.m));
    if (OP != 7) c.set_rm<W>(o, res);
  }
}

template <int OP, bool W>
void alu_acc(C& c) {
  const uint16_t b = imm<W>(c);
  const uint16_t res = c.flags.alu<W>(OP, acc<W>(c), b);
  if (OP != 7) set_acc<W>(c, res);
}

// 80h-83h: ALU r/m, immediate (83h: a sign-extended byte).
template <uint8_t OPC>
void alu_imm(C& c) {
  constexpr bool W = OPC & 1;
  const Operand o = c.modrm();
  const uint16_t a = c.get_rm<W>(o);
  const uint16_t b = OPC == 0x83 ? uint16_t(int8_t(c.fetch8())) : imm<W>(c);
  const int op = o.m->reg;
  const uint16_t res = c.flags.alu<W>(op, a, b);
  if (op != 7) c.set_rm<W>(o, res);
}

template <bool W>
void test_modrm(C& c) {
  const Operand o = c.modrm();
  c.flags.logic<W>(c.get_rm<W>(o) & c.get_reg<W>(*o.m));
}
template <bool W>
void test_acc(C& c) { c.flags.logic<W>(acc<W>(c) & imm<W>(c)); }

template <bool W>
void xchg_modrm(C& c) {
  const Operand o = c.modrm();
  const uint16_t a = c.get_rm<W>(o), b = c.get_reg<W>(*o.m);
  c.set_rm<W>(o, b);
  c.set_reg<W>(*o.m, a);
}

template <bool W>
void mov_to_rm(C& c) {
  const Operand o = c.modrm();
  c.set_rm<W>(o, c.get_reg<W>(*o.m));
}
template <bool W>
void mov_to_reg(C& c) {
  const Operand o = c.modrm();
  c.set_reg<W>(*o.m, c.get_rm<W>(o));
}
template <bool W>
void mov_rm_imm(C& c) {
  const Operand o = c.modrm();
  c.set_rm<W>(o, imm<W>(c));
}
void mov_rm_sreg(C& c) {
  const Operand o = c.modrm();
  c.set_rm<true>(o, c.sreg[o.m->reg & 3]);
}
void mov_sreg_rm(C& c) {
  const Operand o = c.modrm();
  c.set_sreg(o.m->reg & 3, c.get_rm<true>(o));
}
void lea(C& c) {
  const Operand o = c.modrm();
  if (o.m->mem) c.reg[o.m->reg] = o.off;
}
// LES, LDS
template <int S>
void load_far(C& c) {
  const Operand o = c.modrm();
  if (!o.m->mem) return;
  c.reg[o.m->reg] = c.bus.read16(o.seg, o.off);
  c.set_sreg(S, c.bus.read16(o.seg, uint16_t(o.off + 2)));
}

// A0h-A3h: AL/AX to or from a direct address.
template <bool W>
void mov_acc_mem(C& c) { set_acc<W>(c, c.read<W>(c.ds_base, c.fetch16())); }
template <bool W>
void mov_mem_acc(C& c) { c.write<W>(c.ds_base, c.fetch16(), acc<W>(c)); }

template <int R>
void mov_reg8_imm(C& c) { c.byte_reg(byte_index(R)) = c.fetch8(); }
template <int R>
void mov_reg16_imm(C& c) { c.reg[R] = c.fetch16(); }

template <int R>
void inc_reg(C& c) { c.reg[R] = c.flags.inc<true>(c.reg[R]); }
template <int R>
void dec_reg(C& c) { c.reg[R] = c.flags.dec<true>(c.reg[R]); }
template <int R>
void xchg_ax(C& c) { std::swap(c.reg[C::AX], c.reg[R]); }

void cbw(C& c) { c.reg[C::AX] = uint16_t(int16_t(int8_t(c.al()))); }
void cwd(C& c) { c.reg[C::DX] = (c.reg[C::AX] & 0x8000) ? 0xFFFF : 0; }
void daa(C& c) { c.decimal_adjust(false); }
void das(C& c) { c.decimal_adjust(true); }
void aaa(C& c) { c.ascii_adjust(false); }
void aas(C& c) { c.ascii_adjust(true); }
void aam(C& c) { c.ascii_multiply(c.fetch8()); }
void aad(C& c) { c.ascii_divide(c.fetch8()); }
void salc(C& c) { c.byte_reg(0) = c.flags.cf() ? 0xFF : 0x00; }
void xlat(C& c) { c.byte_reg(0) = c.bus.read8(c.ds_base, uint16_t(c.reg[C::BX] + c.al())); }

template <uint8_t OPC>
void shift_rm(C& c) {
  constexpr bool W = OPC & 1;
  const Operand o = c.modrm();
  const uint16_t v = c.get_rm<W>(o);
  const unsigned count = OPC & 2 ? c.byte_reg(byte_index(1)) : 1;
  c.set_rm<W>(o, c.shift(o.m->reg, W, v, count));
}

// F6h, F7h: TEST NOT NEG MUL IMUL DIV IDIV
template <bool W>
void group3(C& c) {
  const Operand o = c.modrm();
  const uint16_t v = c.get_rm<W>(o);
  switch (o.m->reg) {
    case 0: case 1: c.flags.logic<W>(v & imm<W>(c)); return;
    case 2: c.set_rm<W>(o, uint16_t(~v)); return;
    case 3: c.set_rm<W>(o, c.flags.sub<W>(0, v)); return;
    case 4: c.multiply(W, false, v); return;
    case 5: c.multiply(W, true, v); return;
    default:
      if (!c.divide(W, o.m->reg == 7, v)) c.interrupt(0);
      return;
  }
}

// FEh, FFh: INC DEC CALL CALL-far JMP JMP-far PUSH (FEh as FFh beyond INC
// and DEC, with word operands).
template <bool W>
void group5(C& c) {
  const Operand o = c.modrm();
  switch (o.m->reg) {
    case 0: c.set_rm<W>(o, c.flags.inc<W>(c.get_rm<W>(o))); return;
    case 1: c.set_rm<W>(o, c.flags.dec<W>(c.get_rm<W>(o))); return;
    case 2: {
      const uint16_t target = c.get_rm<true>(o);
      c.push(c.ip);
      c.ip = target;
      return;
    }
    case 3:
      if (!o.m->mem) return;
      c.push(c.sreg[C::CS]);
      c.push(c.ip);
      c.ip = c.bus.read16(o.seg, o.off);
      c.set_sreg(C::CS, c.bus.read16(o.seg, uint16_t(o.off + 2)));
      return;
    case 4: c.ip = c.get_rm<true>(o); return;
    case 5:
      if (!o.m->mem) return;
      c.ip = c.bus.read16(o.seg, o.off);
      c.set_sreg(C::CS, c.bus.read16(o.seg, uint16_t(o.off + 2)));
      return;
    default:  // PUSH r/m; PUSH SP pushes the decremented value
      if (!o.m->mem && o.m->rm == C::SP) {
        c.reg[C::SP] = uint16_t(c.reg[C::SP] - 2);
        c.bus.write16(c.base[C::SS], c.reg[C::SP], c.reg[C::SP]);
      } else {
        c.push(c.get_rm<true>(o));
      }
      return;
  }
}

// --- stack -------------------------------------------------------------

template <int R>
void push_reg(C& c) {
  if (R == C::SP) {  // pushes the decremented value
    c.reg[C::SP] = uint16_t(c.reg[C::SP] - 2);
    c.bus.write16(c.base[C::SS], c.reg[C::SP], c.reg[C::SP]);
  } else {
    c.push(c.reg[R]);
  }
}
template <int R>
void pop_reg(C& c) {
  const uint16_t v = c.pop();
  c.reg[R] = v;
}
template <int S>
void push_sreg(C& c) { c.push(c.sreg[S]); }
template <int S>
void pop_sreg(C& c) { c.set_sreg(S, c.pop()); }
void pop_rm(C& c) {
  const uint16_t v = c.pop();
  const Operand o = c.modrm();
  c.set_rm<true>(o, v);
}
void pushf(C& c) { c.push(c.flags.word()); }
void popf(C& c) { c.set_flags_word(c.pop()); }
void sahf(C& c) { c.flags.load(uint16_t((c.flags.word() & 0xFF00) | (c.ah() & 0xD5) | 0x02)); }
void lahf(C& c) { c.byte_reg(1) = uint8_t(c.flags.word()); }

// --- control -----------------------------------------------------------

template <int CC>
void jcc(C& c) { jump_short(c, c.flags.condition(CC)); }
void jmp_short(C& c) { jump_short(c, true); }
void jmp_near(C& c) {
  const uint16_t d = c.fetch16();
  c.ip = uint16_t(c.ip + d);
}
void call_near(C& c) {
  const uint16_t d = c.fetch16();
  c.push(c.ip);
  c.ip = uint16_t(c.ip + d);
}
void jmp_far(C& c) {
  const uint16_t off = c.fetch16(), seg = c.fetch16();
  c.set_sreg(C::CS, seg);
  c.ip = off;
}
void call_far(C& c) {
  const uint16_t off = c.fetch16(), seg = c.fetch16();
  c.push(c.sreg[C::CS]);
  c.push(c.ip);
  c.set_sreg(C::CS, seg);
  c.ip = off;
}
template <bool IMM>
void ret_near(C& c) {
  const uint16_t n = IMM ? c.fetch16() : 0;
  c.ip = c.pop();
  c.reg[C::SP] = uint16_t(c.reg[C::SP] + n);
}
template <bool IMM>
void ret_far(C& c) {
  const uint16_t n = IMM ? c.fetch16() : 0;
  c.ip = c.pop();
  c.set_sreg(C::CS, c.pop());
  c.reg[C::SP] = uint16_t(c.reg[C::SP] + n);
}
// E0h-E2h: LOOPNZ LOOPZ LOOP
template <int KIND>
void loop(C& c) {
  c.reg[C::CX] = uint16_t(c.reg[C::CX] - 1);
  bool taken = c.reg[C::CX] != 0;
  if (KIND == 0) taken = taken && !c.flags.zf();
  if (KIND == 1) taken = taken && c.flags.zf();
  jump_short(c, taken);
}
void jcxz(C& c) { jump_short(c, c.reg[C::CX] == 0); }

void int3(C& c) { c.interrupt(3); }
void int_imm(C& c) { c.interrupt(c.fetch8()); }
void into(C& c) {
  if (c.flags.get(flag::of)) c.interrupt(4);
}
void iret(C& c) { c.iret(); }
void hlt(C& c) { c.halt(); }

template <uint8_t P>
void prefix(C& c) { c.prefixed(P); }

template <uint8_t OPC>
void string_op(C& c) { c.string_op(OPC); }

// --- ports and flags -----------------------------------------------------

template <bool W, bool DX>
void in(C& c) {
  const uint16_t port = DX ? c.reg[C::DX] : c.fetch8();
  const uint8_t lo = c.port_in(port);
  if (W) c.reg[C::AX] = uint16_t(lo | c.port_in(uint16_t(port + 1)) << 8);
  else c.byte_reg(0) = lo;
}
template <bool W, bool DX>
void out(C& c) {
  const uint16_t port = DX ? c.reg[C::DX] : c.fetch8();
  c.port_out(port, c.al());
  if (W) c.port_out(uint16_t(port + 1), c.ah());
}

template <uint16_t F, bool ON>
void set_flag(C& c) { c.flags.set(F, ON); }
void cmc(C& c) { c.flags.set(flag::cf, !c.flags.cf()); }
void nop(C&) {}
void esc(C& c) { c.modrm(); }  // no coprocessor listens

// --- the table -----------------------------------------------------------

// The eight ALU opcodes of one operation (00h-05h, 08h-0Dh, ...).
#define ALU_ROW(OP)                                                                       \
  alu_modrm<OP, false, false>, alu_modrm<OP, true, false>, alu_modrm<OP, false, true>, \
      alu_modrm<OP, true, true>, alu_acc<OP, false>, alu_acc<OP, true>
#define BY_REG(T) T<0>, T<1>, T<2>, T<3>, T<4>, T<5>, T<6>, T<7>
#define JCC_ROW                                                                           \
  jcc<0>, jcc<1>, jcc<2>, jcc<3>, jcc<4>, jcc<5>, jcc<6>, jcc<7>, jcc<8>, jcc<9>, jcc<10>, \
      jcc<11>, jcc<12>, jcc<13>, jcc<14>, jcc<15>

constexpr Op kOps[256] = {
    ALU_ROW(0), push_sreg<C::ES>, pop_sreg<C::ES>,                    // 00 ADD
    ALU_ROW(1), push_sreg<C::CS>, pop_sreg<C::CS>,                    // 08 OR
    ALU_ROW(2), push_sreg<C::SS>, pop_sreg<C::SS>,                    // 10 ADC
    ALU_ROW(3), push_sreg<C::DS>, pop_sreg<C::DS>,                    // 18 SBB
    ALU_ROW(4), prefix<0x26>, daa,                                    // 20 AND
    ALU_ROW(5), prefix<0x2E>, das,                                    // 28 SUB
    ALU_ROW(6), prefix<0x36>, aaa,                                    // 30 XOR
    ALU_ROW(7), prefix<0x3E>, aas,                                    // 38 CMP
    BY_REG(inc_reg),                                                  // 40
    BY_REG(dec_reg),                                                  // 48
    BY_REG(push_reg),                                                 // 50
    BY_REG(pop_reg),                                                  // 58
    JCC_ROW,                                                          // 60 (as 70h-7Fh)
    JCC_ROW,                                                          // 70
    alu_imm<0x80>, alu_imm<0x81>, alu_imm<0x82>, alu_imm<0x83>,       // 80
    test_modrm<false>, test_modrm<true>, xchg_modrm<false>, xchg_modrm<true>,
    mov_to_rm<false>, mov_to_rm<true>, mov_to_reg<false>, mov_to_reg<true>,  // 88
    mov_rm_sreg, lea, mov_sreg_rm, pop_rm,
    nop, xchg_ax<1>, xchg_ax<2>, xchg_ax<3>, xchg_ax<4>, xchg_ax<5>, xchg_ax<6>, xchg_ax<7>,  // 90
    cbw, cwd, call_far, nop, pushf, popf, sahf, lahf,                 // 98
    mov_acc_mem<false>, mov_acc_mem<true>, mov_mem_acc<false>, mov_mem_acc<true>,  // A0
    string_op<0xA4>, string_op<0xA5>, string_op<0xA6>, string_op<0xA7>,
    test_acc<false>, test_acc<true>, string_op<0xAA>, string_op<0xAB>,  // A8
    string_op<0xAC>, string_op<0xAD>, string_op<0xAE>, string_op<0xAF>,
    BY_REG(mov_reg8_imm),                                             // B0
    BY_REG(mov_reg16_imm),                                            // B8
    ret_near<true>, ret_near<false>, ret_near<true>, ret_near<false>, // C0
    load_far<C::ES>, load_far<C::DS>, mov_rm_imm<false>, mov_rm_imm<true>,
    ret_far<true>, ret_far<false>, ret_far<true>, ret_far<false>,     // C8
    int3, int_imm, into, iret,
    shift_rm<0xD0>, shift_rm<0xD1>, shift_rm<0xD2>, shift_rm<0xD3>,   // D0
    aam, aad, salc, xlat,
    esc, esc, esc, esc, esc, esc, esc, esc,                           // D8
    loop<0>, loop<1>, loop<2>, jcxz,                                  // E0
    in<false, false>, in<true, false>, out<false, false>, out<true, false>,
    call_near, jmp_near, jmp_far, jmp_short,                          // E8
    in<false, true>, in<true, true>, out<false, true>, out<true, true>,
    prefix<0xF0>, prefix<0xF1>, prefix<0xF2>, prefix<0xF3>,           // F0
    hlt, cmc, group3<false>, group3<true>,
    set_flag<flag::cf, false>, set_flag<flag::cf, true>,              // F8
    set_flag<flag::intr, false>, set_flag<flag::intr, true>,
    set_flag<flag::df, false>, set_flag<flag::df, true>,
    group5<false>, group5<true>,
};

#undef ALU_ROW
#undef BY_REG
#undef JCC_ROW

}  // namespace

void CpuCore::prefixed(uint8_t op) {
  for (;;) {
    switch (op) {
      case 0x26: case 0x2E: case 0x36: case 0x3E:
        overridden = true;
        ds_base = ss_base = base[(op >> 3) & 3];
        break;
      case 0xF2: case 0xF3:
        rep = op;
        break;
      case 0xF0:
        break;
      case 0xF1:  // a trap in the ROM, else the 8086's second LOCK prefix
        if (trap()) goto done;
        break;
      default:
        kOps[op](*this);
        goto done;
    }
    op = fetch8();
  }
done:
  overridden = false;
  rep = 0;
  ds_base = base[DS];
  ss_base = base[SS];
}

void CpuCore::run(int32_t n) {
  // Counted however the block ends (a service may throw).
  struct Count {
    CpuCore& core;
    int32_t n;
    ~Count() { core.cpu.instructions_ += uint32_t(n - core.budget - core.unused); }
  } count{*this, n};
  budget = n;
  unused = 0;
  while (budget > 0) {
    --budget;
    kOps[fetch8()](*this);
  }
}

void CpuCore::step() {
  const bool traced = flags.get(flag::tf);
  trapped = false;
  run(1);
  if (traced && !trapped) interrupt(1);
}

}  // namespace zrk
