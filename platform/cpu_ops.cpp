// Decoding and dispatch: one handler per opcode, found in a table by the
// opcode byte. Handlers that differ only in an operand size, register or
// ALU operation are one template. A handler takes IP past the opcode and
// returns the IP of the next instruction, so IP stays in a host register;
// the core's ip member is current only around calls that need it.
//
// There are two tables. The checked one (D false) is exact everywhere. The
// direct one (D true) runs while CS can be read in place and no prefix is
// pending: its common handlers read and write memory in place, and go to
// their checked form, before changing anything, when a data or stack
// segment is not direct. Rare instructions are the checked form in both.
#include <utility>

#include "platform/cpu_core.h"

namespace zrk {

namespace {

using C = CpuCore;
using Op = uint16_t (*)(C&, uint16_t ip);

template <bool W>
uint16_t acc(C& c) { return W ? c.reg[C::AX] : c.al(); }
template <bool W>
void set_acc(C& c, uint16_t v) {
  if (W) c.reg[C::AX] = v;
  else c.byte_reg(0) = uint8_t(v);
}
template <bool W, bool D = false>
uint16_t imm(C& c, uint16_t& ip) { return W ? c.fetch16<D>(ip) : c.fetch8<D>(ip); }

template <bool D>
uint16_t jump_short(C& c, uint16_t ip, bool taken) {
  // The displacement byte is fetched even when the jump is not taken, so that ip moves past it. It
  // counts from the following instruction: with the opcode at 0100h and a byte of FEh, ip is 0102h
  // and the target is 0100h.
  const int8_t d = int8_t(c.fetch8<D>(ip));
  return taken ? uint16_t(ip + d) : ip;
}

// In the direct table: the access at r/m operand o (W: of a word; store:
// or a store), or a push or pop, must take the checked form. Handlers with
// a checked form are never inlined, so that going to it is a jump and the
// direct form needs no saved registers.
template <bool D, bool W>
[[gnu::always_inline]] inline bool checked(const C& c, const Operand& o, bool store) {
  // A register operand touches no memory and needs no check. With D false this is constant false,
  // which is what stops a checked form from sending itself round again.
  return D && o.m->mem() && c.needs_check<W>(o.seg, o.off, store);
}
template <bool D>
[[gnu::always_inline]] inline bool push_checked(const C& c) { return D && c.push_needs_check(); }
template <bool D>
[[gnu::always_inline]] inline bool pop_checked(const C& c) { return D && c.pop_needs_check(); }

// Runs f, a part of the core that works on the ip member.
template <class F>
uint16_t with_ip(C& c, uint16_t ip, F&& f) {
  // Within a block the member is stale, so f would otherwise see an old IP. f may also move it,
  // hence the result is read back from the member.
  c.ip = ip;
  f();
  return c.ip;
}

// --- arithmetic and moves ---------------------------------------------

// ALU r/m, reg (TO_REG false) or reg, r/m.
template <bool D, int OP, bool W, bool TO_REG>
[[gnu::noinline]] uint16_t alu_modrm(C& c, uint16_t ip) {
  // Decoding moves ip past the ModR/M byte and displacement, and the checked form has to decode
  // them again from here. Nothing but ip has changed by then, so starting over is harmless.
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  // A store is claimed only when the result goes to r/m. CMP (7) and the register-bound form just
  // read, so a watched address does not send them to the checked form.
  if (checked<D, W>(c, o, !TO_REG && OP != 7)) return alu_modrm<false, OP, W, TO_REG>(c, start);
  if (TO_REG) {
    const uint16_t res = c.flags.alu<W>(OP, c.get_reg<W>(*o.m), c.get_rm<W, D>(o));
    if (OP != 7) c.set_reg<W>(*o.m, res);
  } else {
    const uint16_t res = c.flags.alu<W>(OP, c.get_rm<W, D>(o), c.get_reg<W>(*o.m));
    if (OP != 7) c.set_rm<W, D>(o, res);
  }
  return ip;
}

template <bool D, int OP, bool W>
uint16_t alu_acc(C& c, uint16_t ip) {
  const uint16_t b = imm<W, D>(c, ip);
  const uint16_t res = c.flags.alu<W>(OP, acc<W>(c), b);
  if (OP != 7) set_acc<W>(c, res);
  return ip;
}

// 80h-83h: ALU r/m, immediate (83h: a sign-extended byte).
template <bool D, uint8_t OPC>
[[gnu::noinline]] uint16_t alu_imm(C& c, uint16_t ip) {
  constexpr bool W = OPC & 1;
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, o.m->reg != 7)) return alu_imm<false, OPC>(c, start);
  const uint16_t a = c.get_rm<W, D>(o);
  // The immediate follows any displacement, so it is fetched after modrm. For 83h a byte of FFh
  // becomes FFFFh, and ADD then adds minus one to the word.
  const uint16_t b = OPC == 0x83 ? uint16_t(int8_t(c.fetch8<D>(ip))) : imm<W, D>(c, ip);
  const int op = o.m->reg;
  const uint16_t res = c.flags.alu<W>(op, a, b);
  if (op != 7) c.set_rm<W, D>(o, res);
  return ip;
}

template <bool D, bool W>
[[gnu::noinline]] uint16_t test_modrm(C& c, uint16_t ip) {
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, false)) return test_modrm<false, W>(c, start);
  c.flags.logic<W>(c.get_rm<W, D>(o) & c.get_reg<W>(*o.m));
  return ip;
}
template <bool D, bool W>
uint16_t test_acc(C& c, uint16_t ip) {
  c.flags.logic<W>(acc<W>(c) & imm<W, D>(c, ip));
  return ip;
}

template <bool W>
uint16_t xchg_modrm(C& c, uint16_t ip) {
  const Operand o = c.modrm(ip);
  const uint16_t a = c.get_rm<W>(o), b = c.get_reg<W>(*o.m);
  c.set_rm<W>(o, b);
  c.set_reg<W>(*o.m, a);
  return ip;
}

template <bool D, bool W>
[[gnu::noinline]] uint16_t mov_to_rm(C& c, uint16_t ip) {
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, true)) return mov_to_rm<false, W>(c, start);
  c.set_rm<W, D>(o, c.get_reg<W>(*o.m));
  return ip;
}
template <bool D, bool W>
[[gnu::noinline]] uint16_t mov_to_reg(C& c, uint16_t ip) {
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, false)) return mov_to_reg<false, W>(c, start);
  c.set_reg<W>(*o.m, c.get_rm<W, D>(o));
  return ip;
}
template <bool D, bool W>
[[gnu::noinline]] uint16_t mov_rm_imm(C& c, uint16_t ip) {
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, true)) return mov_rm_imm<false, W>(c, start);
  c.set_rm<W, D>(o, imm<W, D>(c, ip));
  return ip;
}
uint16_t mov_rm_sreg(C& c, uint16_t ip) {
  const Operand o = c.modrm(ip);
  c.set_rm<true>(o, c.sreg[o.m->reg & 3]);
  return ip;
}
uint16_t mov_sreg_rm(C& c, uint16_t ip) {
  const Operand o = c.modrm(ip);
  c.set_sreg(o.m->reg & 3, c.get_rm<true>(o));
  return ip;
}
template <bool D>
uint16_t lea(C& c, uint16_t ip) {
  const Operand o = c.modrm<D>(ip);
  if (o.m->mem()) c.reg[o.m->reg] = o.off;
  return ip;
}
// LES, LDS
template <int S>
uint16_t load_far(C& c, uint16_t ip) {
  const Operand o = c.modrm(ip);
  if (!o.m->mem()) return ip;
  c.reg[o.m->reg] = c.bus.read16(o.seg, o.off);
  // o keeps the segment base and offset found in decoding, so neither the register just written
  // nor a new DS moves this second read. The + 2 wraps within the segment.
  c.set_sreg(S, c.bus.read16(o.seg, uint16_t(o.off + 2)));
  return ip;
}

// A0h-A3h: AL/AX to or from a direct address.
template <bool D, bool W>
[[gnu::noinline]] uint16_t mov_acc_mem(C& c, uint16_t ip) {
  const uint16_t start = ip, off = c.fetch16<D>(ip);
  if (D && c.needs_check<W>(c.ds_base, off, false)) return mov_acc_mem<false, W>(c, start);
  set_acc<W>(c, c.read<W, D>(c.ds_base, off));
  return ip;
}
template <bool D, bool W>
[[gnu::noinline]] uint16_t mov_mem_acc(C& c, uint16_t ip) {
  const uint16_t start = ip, off = c.fetch16<D>(ip);
  if (D && c.needs_check<W>(c.ds_base, off, true)) return mov_mem_acc<false, W>(c, start);
  c.write<W, D>(c.ds_base, off, acc<W>(c));
  return ip;
}

template <bool D, int R>
uint16_t mov_reg8_imm(C& c, uint16_t ip) {
  c.byte_reg(byte_index(R)) = c.fetch8<D>(ip);
  return ip;
}
template <bool D, int R>
uint16_t mov_reg16_imm(C& c, uint16_t ip) {
  c.reg[R] = c.fetch16<D>(ip);
  return ip;
}

template <int R>
uint16_t inc_reg(C& c, uint16_t ip) {
  c.reg[R] = c.flags.inc<true>(c.reg[R]);
  return ip;
}
template <int R>
uint16_t dec_reg(C& c, uint16_t ip) {
  c.reg[R] = c.flags.dec<true>(c.reg[R]);
  return ip;
}
template <int R>
uint16_t xchg_ax(C& c, uint16_t ip) {
  std::swap(c.reg[C::AX], c.reg[R]);
  return ip;
}

uint16_t cbw(C& c, uint16_t ip) {
  c.reg[C::AX] = uint16_t(int16_t(int8_t(c.al())));
  return ip;
}
uint16_t cwd(C& c, uint16_t ip) {
  c.reg[C::DX] = (c.reg[C::AX] & 0x8000) ? 0xFFFF : 0;
  return ip;
}
template <bool SUBTRACT>
uint16_t decimal_adjust(C& c, uint16_t ip) {  // DAA, DAS
  c.decimal_adjust(SUBTRACT);
  return ip;
}
template <bool SUBTRACT>
uint16_t ascii_adjust(C& c, uint16_t ip) {  // AAA, AAS
  c.ascii_adjust(SUBTRACT);
  return ip;
}
uint16_t aam(C& c, uint16_t ip) {
  const uint8_t divisor = c.fetch8(ip);
  return with_ip(c, ip, [&] { c.ascii_multiply(divisor); });
}
uint16_t aad(C& c, uint16_t ip) {
  c.ascii_divide(c.fetch8(ip));
  return ip;
}
uint16_t salc(C& c, uint16_t ip) {
  c.byte_reg(0) = c.flags.cf() ? 0xFF : 0x00;
  return ip;
}
uint16_t xlat(C& c, uint16_t ip) {
  c.byte_reg(0) = c.bus.read8(c.ds_base, uint16_t(c.reg[C::BX] + c.al()));
  return ip;
}

template <bool D, uint8_t OPC>
[[gnu::noinline]] uint16_t shift_rm(C& c, uint16_t ip) {
  constexpr bool W = OPC & 1;
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  if (checked<D, W>(c, o, true)) return shift_rm<false, OPC>(c, start);
  const uint16_t v = c.get_rm<W, D>(o);
  // D2h and D3h take the count from CL, passed unmasked; D0h and D1h shift by one. The result is
  // stored even for a count of zero, so the operand is always checked as a store.
  const unsigned count = OPC & 2 ? c.byte_reg(byte_index(1)) : 1;
  c.set_rm<W, D>(o, c.shift(o.m->reg, W, v, count));
  return ip;
}

// F6h, F7h: TEST NOT NEG MUL IMUL DIV IDIV
template <bool W>
uint16_t group3(C& c, uint16_t ip) {
  const Operand o = c.modrm(ip);
  const uint16_t v = c.get_rm<W>(o);
  switch (o.m->reg) {
    // Of this group only TEST carries an immediate, so it is fetched here. Fetching it before the
    // switch would make the other cases skip bytes of the next instruction.
    case 0: case 1: c.flags.logic<W>(v & imm<W>(c, ip)); break;
    case 2: c.set_rm<W>(o, uint16_t(~v)); break;
    // Subtracting from zero gives NEG its flags: CF is set for every value but 0, and byte 80h
    // stays 80h with OF set.
    case 3: c.set_rm<W>(o, c.flags.sub<W>(0, v)); break;
    case 4: c.multiply(W, false, v); break;
    case 5: c.multiply(W, true, v); break;
    default:
      if (!c.divide(W, o.m->reg == 7, v)) return with_ip(c, ip, [&] { c.interrupt(0); });
      break;
  }
  return ip;
}

// FEh, FFh: INC DEC CALL CALL-far JMP JMP-far PUSH (FEh as FFh beyond INC
// and DEC, with word operands).
template <bool D, bool W>
[[gnu::noinline]] uint16_t group5(C& c, uint16_t ip) {
  const uint16_t start = ip;
  const Operand o = c.modrm<D>(ip);
  // (every case taken as a word store and a push)
  if (checked<D, true>(c, o, true) || push_checked<D>(c)) return group5<false, W>(c, start);
  switch (o.m->reg) {
    case 0: c.set_rm<W, D>(o, c.flags.inc<W>(c.get_rm<W, D>(o))); return ip;
    case 1: c.set_rm<W, D>(o, c.flags.dec<W>(c.get_rm<W, D>(o))); return ip;
    case 2: {
      // Read before the push, which changes SP and may overwrite the operand: CALL SP goes to the
      // value SP had before.
      const uint16_t target = c.get_rm<true, D>(o);
      c.push<D>(ip);
      return target;
    }
    case 3: {
      if (!o.m->mem()) return ip;
      c.push_far(c.sreg[C::CS], ip);
      // The test at the top covered one word at o.off, not the segment word two bytes on, so the
      // pointer is read through the checked bus in both forms.
      const uint16_t target = c.bus.read16(o.seg, o.off);
      c.set_sreg(C::CS, c.bus.read16(o.seg, uint16_t(o.off + 2)));
      return target;
    }
    case 4: return c.get_rm<true, D>(o);
    case 5: {
      if (!o.m->mem()) return ip;
      const uint16_t target = c.bus.read16(o.seg, o.off);
      c.set_sreg(C::CS, c.bus.read16(o.seg, uint16_t(o.off + 2)));
      return target;
    }
    default:  // PUSH r/m; PUSH SP pushes the decremented value
      if (!o.m->mem() && o.m->rm == C::SP) {
        c.reg[C::SP] = uint16_t(c.reg[C::SP] - 2);
        c.bus.write16(c.base[C::SS], c.reg[C::SP], c.reg[C::SP]);
      } else {
        c.push<D>(c.get_rm<true, D>(o));
      }
      return ip;
  }
}

// --- stack -------------------------------------------------------------

template <bool D, int R>
[[gnu::noinline]] uint16_t push_reg(C& c, uint16_t ip) {
  // The test comes before SP or memory changes, so the checked form can start from the same ip and
  // state.
  if (push_checked<D>(c)) return push_reg<false, R>(c, ip);
  if (R == C::SP) {  // pushes the decremented value
    c.reg[C::SP] = uint16_t(c.reg[C::SP] - 2);
    c.write<true, D>(c.base[C::SS], c.reg[C::SP], c.reg[C::SP]);
  } else {
    c.push<D>(c.reg[R]);
  }
  return ip;
}
template <bool D, int R>
[[gnu::noinline]] uint16_t pop_reg(C& c, uint16_t ip) {
  if (pop_checked<D>(c)) return pop_reg<false, R>(c, ip);
  // pop has already raised SP when the value is stored, so POP SP ends with the popped value and
  // not with that value plus 2.
  const uint16_t v = c.pop<D>();
  c.reg[R] = v;
  return ip;
}
template <int S>
uint16_t push_sreg(C& c, uint16_t ip) {
  c.push(c.sreg[S]);
  return ip;
}
template <int S>
uint16_t pop_sreg(C& c, uint16_t ip) {
  c.set_sreg(S, c.pop());
  return ip;
}
uint16_t pop_rm(C& c, uint16_t ip) {
  const uint16_t v = c.pop();
  const Operand o = c.modrm(ip);
  c.set_rm<true>(o, v);
  return ip;
}
uint16_t pushf(C& c, uint16_t ip) {
  c.push(c.flags.word());
  return ip;
}
uint16_t popf(C& c, uint16_t ip) {
  c.set_flags_word(c.pop());
  return ip;
}
uint16_t sahf(C& c, uint16_t ip) {
  // D5h keeps SF, ZF, AF, PF and CF from AH, and 02h sets the fixed bit 1: AH FFh loads D7h. The
  // high byte, OF included, comes from word(), which settles pending flags before load drops them.
  c.flags.load(uint16_t((c.flags.word() & 0xFF00) | (c.ah() & 0xD5) | 0x02));
  return ip;
}
uint16_t lahf(C& c, uint16_t ip) {
  c.byte_reg(1) = uint8_t(c.flags.word());
  return ip;
}

// --- control -----------------------------------------------------------

template <bool D, int CC>
uint16_t jcc(C& c, uint16_t ip) { return jump_short<D>(c, ip, c.flags.condition(CC)); }
template <bool D>
uint16_t jmp_short(C& c, uint16_t ip) { return jump_short<D>(c, ip, true); }
template <bool D>
uint16_t jmp_near(C& c, uint16_t ip) {
  const uint16_t d = c.fetch16<D>(ip);
  return uint16_t(ip + d);
}
template <bool D>
[[gnu::noinline]] uint16_t call_near(C& c, uint16_t ip) {
  if (push_checked<D>(c)) return call_near<false>(c, ip);
  const uint16_t d = c.fetch16<D>(ip);
  c.push<D>(ip);
  return uint16_t(ip + d);
}
template <bool D>
uint16_t jmp_far(C& c, uint16_t ip) {
  // Offset and segment are fetched in that order, and both before set_sreg, since fetching reads
  // through the current CS.
  const uint16_t off = c.fetch16<D>(ip), seg = c.fetch16<D>(ip);
  c.set_sreg(C::CS, seg);
  return off;
}
template <bool D>
uint16_t call_far(C& c, uint16_t ip) {
  const uint16_t off = c.fetch16<D>(ip), seg = c.fetch16<D>(ip);
  c.push_far(c.sreg[C::CS], ip);
  c.set_sreg(C::CS, seg);
  return off;
}
template <bool D, bool IMM>
[[gnu::noinline]] uint16_t ret_near(C& c, uint16_t ip) {
  if (pop_checked<D>(c)) return ret_near<false, IMM>(c, ip);
  const uint16_t n = IMM ? c.fetch16<D>(ip) : 0;
  const uint16_t target = c.pop<D>();
  c.reg[C::SP] = uint16_t(c.reg[C::SP] + n);
  return target;
}
template <bool D, bool IMM>
uint16_t ret_far(C& c, uint16_t ip) {
  // The count has to be fetched first: pop_far loads the new CS, and the fetch would then read
  // from the wrong segment.
  const uint16_t n = IMM ? c.fetch16<D>(ip) : 0;
  const uint16_t target = c.pop_far();
  c.reg[C::SP] = uint16_t(c.reg[C::SP] + n);
  return c.far_returned(target);
}
// E0h-E2h: LOOPNZ LOOPZ LOOP
template <bool D, int KIND>
uint16_t loop(C& c, uint16_t ip) {
  // CX is decremented before the test and without touching the flags, so starting from 0 it wraps
  // to FFFFh and a plain LOOP goes round 65,536 times.
  c.reg[C::CX] = uint16_t(c.reg[C::CX] - 1);
  bool taken = c.reg[C::CX] != 0;
  if (KIND == 0) taken = taken && !c.flags.zf();
  if (KIND == 1) taken = taken && c.flags.zf();
  return jump_short<D>(c, ip, taken);
}
template <bool D>
uint16_t jcxz(C& c, uint16_t ip) { return jump_short<D>(c, ip, c.reg[C::CX] == 0); }

uint16_t int3(C& c, uint16_t ip) {
  return with_ip(c, ip, [&] { c.interrupt(3); });
}
uint16_t int_imm(C& c, uint16_t ip) {
  const uint8_t vector = c.fetch8(ip);
  return with_ip(c, ip, [&] { c.interrupt(vector); });
}
uint16_t into(C& c, uint16_t ip) {
  if (!c.flags.get(flag::of)) return ip;
  return with_ip(c, ip, [&] { c.interrupt(4); });
}
uint16_t iret(C& c, uint16_t) {
  c.iret();
  return c.far_returned(c.ip);
}
uint16_t hlt(C& c, uint16_t ip) {
  return with_ip(c, ip, [&] { c.halt(); });
}

template <uint8_t P>
uint16_t prefix(C& c, uint16_t ip) { return c.prefixed(P, ip); }
// F1h: a trap in the ROM, else the 8086's second LOCK prefix.
uint16_t trap_or_lock(C& c, uint16_t ip) {
  // The return stub is tested here as in trap(), but without going through the ip member: ending
  // the block is enough, since run stores the IP returned.
  if (c.base[C::CS] + uint16_t(ip - 1) == C::kReturnStub && !c.bus.plain()) [[likely]] {
    c.return_reached();
    return ip;
  }
  // service_trap works on the member and may send the code elsewhere, so its ip is what counts
  // when it answers true. Otherwise F1h acts as a prefix and decoding goes on at the next byte.
  c.ip = ip;
  if (c.service_trap()) return c.ip;
  return c.prefixed(0xF0, ip);
}

template <uint8_t OPC>
uint16_t string_op(C& c, uint16_t ip) {
  c.string_op(OPC);
  return ip;
}

// --- ports and flags -----------------------------------------------------

template <bool W, bool DX>
uint16_t in(C& c, uint16_t ip) {
  const uint16_t port = DX ? c.reg[C::DX] : c.fetch8(ip);
  const uint8_t lo = c.port_in(port);
  if (W) c.reg[C::AX] = uint16_t(lo | c.port_in(uint16_t(port + 1)) << 8);
  else c.byte_reg(0) = lo;
  return ip;
}
template <bool W, bool DX>
uint16_t out(C& c, uint16_t ip) {
  const uint16_t port = DX ? c.reg[C::DX] : c.fetch8(ip);
  c.port_out(port, c.al());
  if (W) c.port_out(uint16_t(port + 1), c.ah());
  return ip;
}

template <uint16_t F, bool ON>
uint16_t set_flag(C& c, uint16_t ip) {
  c.flags.set(F, ON);
  return ip;
}
uint16_t cmc(C& c, uint16_t ip) {
  c.flags.set(flag::cf, !c.flags.cf());
  return ip;
}
uint16_t nop(C&, uint16_t ip) { return ip; }
uint16_t esc(C& c, uint16_t ip) {  // no coprocessor listens
  // The operand is decoded only to move ip past the ModR/M byte and displacement; without this
  // they would run as code. The operand itself is not read.
  c.modrm(ip);
  return ip;
}

// --- the table -----------------------------------------------------------

// The eight ALU opcodes of one operation (00h-05h, 08h-0Dh, ...).
#define ALU_ROW(OP)                                                                 \
  alu_modrm<D, OP, false, false>, alu_modrm<D, OP, true, false>,                   \
      alu_modrm<D, OP, false, true>, alu_modrm<D, OP, true, true>, alu_acc<D, OP, false>, \
      alu_acc<D, OP, true>
#define BY_REG(T) T<0>, T<1>, T<2>, T<3>, T<4>, T<5>, T<6>, T<7>
#define BY_REG_D(T) T<D, 0>, T<D, 1>, T<D, 2>, T<D, 3>, T<D, 4>, T<D, 5>, T<D, 6>, T<D, 7>
#define JCC_ROW                                                                         \
  jcc<D, 0>, jcc<D, 1>, jcc<D, 2>, jcc<D, 3>, jcc<D, 4>, jcc<D, 5>, jcc<D, 6>, jcc<D, 7>, \
      jcc<D, 8>, jcc<D, 9>, jcc<D, 10>, jcc<D, 11>, jcc<D, 12>, jcc<D, 13>, jcc<D, 14>,   \
      jcc<D, 15>

// An entry's place is its opcode, so one added or dropped shifts all that follow, and a table left
// short ends in null pointers. Entries without D are the same function in both tables.
template <bool D>
constexpr Op kOps[256] = {
    ALU_ROW(0), push_sreg<C::ES>, pop_sreg<C::ES>,                    // 00 ADD
    ALU_ROW(1), push_sreg<C::CS>, pop_sreg<C::CS>,                    // 08 OR
    ALU_ROW(2), push_sreg<C::SS>, pop_sreg<C::SS>,                    // 10 ADC
    ALU_ROW(3), push_sreg<C::DS>, pop_sreg<C::DS>,                    // 18 SBB
    ALU_ROW(4), prefix<0x26>, decimal_adjust<false>,                  // 20 AND
    ALU_ROW(5), prefix<0x2E>, decimal_adjust<true>,                   // 28 SUB
    ALU_ROW(6), prefix<0x36>, ascii_adjust<false>,                    // 30 XOR
    ALU_ROW(7), prefix<0x3E>, ascii_adjust<true>,                     // 38 CMP
    BY_REG(inc_reg),                                                  // 40
    BY_REG(dec_reg),                                                  // 48
    BY_REG_D(push_reg),                                               // 50
    BY_REG_D(pop_reg),                                                // 58
    JCC_ROW,                                                          // 60 (as 70h-7Fh)
    JCC_ROW,                                                          // 70
    alu_imm<D, 0x80>, alu_imm<D, 0x81>, alu_imm<D, 0x82>, alu_imm<D, 0x83>,  // 80
    test_modrm<D, false>, test_modrm<D, true>, xchg_modrm<false>, xchg_modrm<true>,
    mov_to_rm<D, false>, mov_to_rm<D, true>, mov_to_reg<D, false>, mov_to_reg<D, true>,  // 88
    mov_rm_sreg, lea<D>, mov_sreg_rm, pop_rm,
    nop, xchg_ax<1>, xchg_ax<2>, xchg_ax<3>, xchg_ax<4>, xchg_ax<5>, xchg_ax<6>, xchg_ax<7>,  // 90
    cbw, cwd, call_far<D>, nop, pushf, popf, sahf, lahf,              // 98
    mov_acc_mem<D, false>, mov_acc_mem<D, true>, mov_mem_acc<D, false>, mov_mem_acc<D, true>,  // A0
    string_op<0xA4>, string_op<0xA5>, string_op<0xA6>, string_op<0xA7>,
    test_acc<D, false>, test_acc<D, true>, string_op<0xAA>, string_op<0xAB>,  // A8
    string_op<0xAC>, string_op<0xAD>, string_op<0xAE>, string_op<0xAF>,
    BY_REG_D(mov_reg8_imm),                                           // B0
    BY_REG_D(mov_reg16_imm),                                          // B8
    ret_near<D, true>, ret_near<D, false>, ret_near<D, true>, ret_near<D, false>,  // C0
    load_far<C::ES>, load_far<C::DS>, mov_rm_imm<D, false>, mov_rm_imm<D, true>,
    ret_far<D, true>, ret_far<D, false>, ret_far<D, true>, ret_far<D, false>,  // C8
    int3, int_imm, into, iret,
    shift_rm<D, 0xD0>, shift_rm<D, 0xD1>, shift_rm<D, 0xD2>, shift_rm<D, 0xD3>,  // D0
    aam, aad, salc, xlat,
    esc, esc, esc, esc, esc, esc, esc, esc,                           // D8
    loop<D, 0>, loop<D, 1>, loop<D, 2>, jcxz<D>,                      // E0
    in<false, false>, in<true, false>, out<false, false>, out<true, false>,
    call_near<D>, jmp_near<D>, jmp_far<D>, jmp_short<D>,              // E8
    in<false, true>, in<true, true>, out<false, true>, out<true, true>,
    prefix<0xF0>, trap_or_lock, prefix<0xF2>, prefix<0xF3>,           // F0
    hlt, cmc, group3<false>, group3<true>,
    set_flag<flag::cf, false>, set_flag<flag::cf, true>,              // F8
    set_flag<flag::intr, false>, set_flag<flag::intr, true>,
    set_flag<flag::df, false>, set_flag<flag::df, true>,
    group5<D, false>, group5<D, true>,
};

#undef ALU_ROW
#undef BY_REG
#undef BY_REG_D
#undef JCC_ROW

}  // namespace

uint16_t CpuCore::prefixed(uint8_t op, uint16_t at) {
  // Each turn takes one prefix and fetches the byte after it. Prefixes may be stacked; a later
  // segment override or repeat replaces the earlier one, and the whole sequence counts as one
  // instruction.
  for (;;) {
    switch (op) {
      case 0x26: case 0x2E: case 0x36: case 0x3E:
        overridden = true;
        // Bits 3 and 4 hold the segment number: 26h gives 0 (ES), 2Eh 1 (CS), 36h 2 (SS) and 3Eh 3
        // (DS). Pushes and pops use base[SS], so no override reaches them.
        ds_base = ss_base = base[(op >> 3) & 3];
        break;
      case 0xF2: case 0xF3:
        rep = op;
        break;
      case 0xF0:
        break;
      case 0xF1:  // as trap_or_lock
        // trap reads the member to find its own address and leaves the next IP there. When it has
        // handled the byte no instruction follows, and only the clearing up below remains.
        ip = at;
        if (trap()) {
          at = ip;
          goto done;
        }
        break;
      default:
        // The checked table is used even when CS is readable, as the direct one is for code with
        // no prefix pending. Prefix bytes were dealt with by the cases above, so this does not
        // recurse.
        at = kOps<false>[op](*this, at);
        goto done;
    }
    op = fetch8(at);
  }
done:
  // Cleared on both ways out of the loop, or the override and repeat would leak into the next
  // instruction. The bases are reloaded from base[], which picks up a DS or SS loaded meanwhile.
  overridden = false;
  rep = 0;
  ds_base = base[DS];
  ss_base = base[SS];
  return at;
}

inline void CpuCore::run(int32_t n) {
  RunState& r = current;
  // The budget is counted in full first. If run(100) is cut short by its 40th instruction,
  // end_block takes the 60 left off again and sets left to 0.
  instructions += uint32_t(n);
  r.left = n;
  // The rest is taken off however the block ends (a service may throw).
  struct Count {
    CpuCore& core;
    ~Count() { core.instructions -= uint32_t(core.current.left); }
  } count{*this};
  uint16_t at = ip;
  // One test per block is enough because set_code ends the block whenever code turns from null to
  // non-null or back. A move between two readable segments stays in the loop, which reads code
  // afresh each time.
  if (code) {
    do {
      // Lowered before the handler runs, so that the handler and end_block see what remains after
      // the current instruction. The body runs before the first test, so n must be at least 1.
      --r.left;
      at = kOps<true>[code[at]](*this, uint16_t(at + 1));
    } while (r.left > 0);
  } else {
    do {
      --r.left;
      at = kOps<false>[bus.read8(base[CS], at)](*this, uint16_t(at + 1));
    } while (r.left > 0);
  }
  ip = at;
}

void CpuCore::step() {
  // TF is sampled before the instruction, so a POPF that sets it is not itself followed by the
  // interrupt, while one that clears it still is.
  const bool traced = flags.get(flag::tf);
  // This may be left over from an earlier block. Cleared, it tells whether this instruction
  // trapped into a service, in which case interrupt 1 is skipped.
  current.trapped = false;
  run(1);
  if (traced && !current.trapped) interrupt(1);
}

void CpuCore::run_to_return() {
  while (!current.returned) {
    // TF is looked at only between blocks, which load_entry allows for by ending the block when TF
    // comes on. Without TF a block runs just up to the next poll, or for one instruction when that
    // is already due, so n is never zero.
    if (flags.get(flag::tf)) step();
    else run(instructions < next_poll ? int32_t(next_poll - instructions) : 1);
    if (instructions >= next_poll) poll();
  }
}

// Once for each multiple of the interval, at the first block end on or
// after it (a block ends on it unless a nested run has already polled).
void CpuCore::poll() {
  // The OR fills the low bits, which needs an interval that is a power of two. With 16, counts 32
  // and 35 both give 48, so the result is always later than now. It is set before the callout, so
  // a nested run there does not poll again at once.
  next_poll = (instructions | (Cpu::kPollInterval - 1)) + 1;
  callout([this] { cpu.poll(); });
}

}  // namespace zrk
