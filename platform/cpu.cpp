#include "platform/cpu.h"

#include <utility>

#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint16_t Registers::*kReg16[8] = {&Registers::ax, &Registers::cx, &Registers::dx,
                                            &Registers::bx, &Registers::sp, &Registers::bp,
                                            &Registers::si, &Registers::di};
constexpr uint16_t Registers::*kSeg[4] = {&Registers::es, &Registers::cs, &Registers::ss,
                                          &Registers::ds};

// Flags a POPF or IRET can change; the others read as fixed values.
constexpr uint16_t kWritableFlags = 0x0FD5;

struct ParityTable {
  bool even[256];
  constexpr ParityTable() : even() {
    for (int i = 0; i < 256; ++i) {
      int bits = 0;
      for (int b = 0; b < 8; ++b) bits += (i >> b) & 1;
      even[i] = (bits & 1) == 0;
    }
  }
};
constexpr ParityTable kParity;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & 0xFFFFF;
}

}  // namespace

// The interpreter proper: decoding state of the current instruction over
// the CPU's registers and the PC's bus.
struct CpuCore {
  Cpu& cpu;
  PC& pc;
  Registers& r;

  // Prefixes of the current instruction.
  bool has_override = false;
  uint16_t override_seg = 0;
  uint8_t rep = 0;  // 0, 0xF2 or 0xF3

  // Decoded ModR/M.
  uint8_t mod = 0, reg = 0, rm = 0;
  uint16_t ea_seg = 0, ea_off = 0;

  uint8_t* const mem;
  const bool plain;

  explicit CpuCore(Cpu& c)
      : cpu(c), pc(c.pc_), r(c.regs), mem(c.pc_.mem), plain(c.plain_memory_) {}

  // --- bus -------------------------------------------------------------
  // Through the PC's bus (the EGA window); the ROM ignores writes.
  uint8_t read8(uint32_t a) { return plain ? mem[a & 0xFFFFF] : pc.read8(a); }
  void write8(uint32_t a, uint8_t v) {
    a &= 0xFFFFF;
    if (plain) mem[a] = v;
    else if (a < rom::rom_start) pc.write8(a, v);
  }
  uint8_t rd8(uint16_t s, uint16_t o) { return read8(linear(s, o)); }
  uint16_t rd16(uint16_t s, uint16_t o) {
    return uint16_t(read8(linear(s, o)) | read8(linear(s, uint16_t(o + 1))) << 8);
  }
  void wr8(uint16_t s, uint16_t o, uint8_t v) { write8(linear(s, o), v); }
  void wr16(uint16_t s, uint16_t o, uint16_t v) {
    write8(linear(s, o), uint8_t(v));
    write8(linear(s, uint16_t(o + 1)), uint8_t(v >> 8));
  }

  uint8_t fetch8() { return rd8(r.cs, r.ip++); }
  uint16_t fetch16() {
    uint16_t v = rd16(r.cs, r.ip);
    r.ip = uint16_t(r.ip + 2);
    return v;
  }

  void push(uint16_t v) {
    r.sp = uint16_t(r.sp - 2);
    wr16(r.ss, r.sp, v);
  }
  uint16_t pop() {
    uint16_t v = rd16(r.ss, r.sp);
    r.sp = uint16_t(r.sp + 2);
    return v;
  }

  // --- registers -------------------------------------------------------
  uint16_t& reg16(int i) { return r.*kReg16[i]; }
  uint16_t& sreg(int i) { return r.*kSeg[i & 3]; }
  uint8_t reg8(int i) {
    uint16_t v = r.*kReg16[i & 3];
    return uint8_t(i & 4 ? v >> 8 : v);
  }
  void set_reg8(int i, uint8_t v) {
    uint16_t& w = r.*kReg16[i & 3];
    w = i & 4 ? uint16_t((w & 0x00FF) | v << 8) : uint16_t((w & 0xFF00) | v);
  }

  bool flag(uint16_t f) const { return (r.flags & f) != 0; }
  void set(uint16_t f, bool on) { r.flags = uint16_t(on ? r.flags | f : r.flags & ~f); }
  void set_flags_from_word(uint16_t v) { r.flags = uint16_t((v & kWritableFlags) | flag::fixed_ones); }

  // --- ModR/M ----------------------------------------------------------
  uint16_t data_seg(uint16_t fallback) const { return has_override ? override_seg : fallback; }

  void decode_modrm() {
    uint8_t m = fetch8();
    mod = m >> 6;
    reg = (m >> 3) & 7;
    rm = m & 7;
    if (mod == 3) return;
    uint16_t off = 0;
    uint16_t seg = r.ds;
    switch (rm) {
      case 0: off = uint16_t(r.bx + r.si); break;
      case 1: off = uint16_t(r.bx + r.di); break;
      case 2: off = uint16_t(r.bp + r.si); seg = r.ss; break;
      case 3: off = uint16_t(r.bp + r.di); seg = r.ss; break;
      case 4: off = r.si; break;
      case 5: off = r.di; break;
      case 6:
        if (mod == 0) off = fetch16();
        else { off = r.bp; seg = r.ss; }
        break;
      case 7: off = r.bx; break;
    }
    if (mod == 1) off = uint16_t(off + int8_t(fetch8()));
    else if (mod == 2) off = uint16_t(off + fetch16());
    ea_off = off;
    ea_seg = data_seg(seg);
  }

  uint16_t read_rm(bool w) {
    if (mod == 3) return w ? reg16(rm) : reg8(rm);
    return w ? rd16(ea_seg, ea_off) : rd8(ea_seg, ea_off);
  }
  void write_rm(bool w, uint16_t v) {
    if (mod == 3) {
      if (w) reg16(rm) = v;
      else set_reg8(rm, uint8_t(v));
      return;
    }
    if (w) wr16(ea_seg, ea_off, v);
    else wr8(ea_seg, ea_off, uint8_t(v));
  }
  uint16_t read_reg(bool w) { return w ? reg16(reg) : reg8(reg); }
  void write_reg(bool w, uint16_t v) {
    if (w) reg16(reg) = v;
    else set_reg8(reg, uint8_t(v));
  }

  // --- flags and arithmetic -------------------------------------------
  static uint32_t mask_of(bool w) { return w ? 0xFFFFu : 0xFFu; }
  static uint32_t sign_of(bool w) { return w ? 0x8000u : 0x80u; }

  static constexpr uint16_t kArithFlags =
      flag::cf | flag::pf | flag::af | flag::zf | flag::sf | flag::of;

  // ZF, SF and PF of a result.
  static uint16_t szp_bits(bool w, uint32_t v) {
    v &= mask_of(w);
    uint16_t f = kParity.even[v & 0xFF] ? flag::pf : 0;
    if (v == 0) f |= flag::zf;
    if (v & sign_of(w)) f |= flag::sf;
    return f;
  }
  void set_szp(bool w, uint32_t v) {
    r.flags = uint16_t((r.flags & ~(flag::zf | flag::sf | flag::pf)) | szp_bits(w, v));
  }
  void set_arith(uint16_t bits) { r.flags = uint16_t((r.flags & ~kArithFlags) | bits); }

  uint16_t add(bool w, uint32_t a, uint32_t b, uint32_t carry) {
    uint32_t res = a + b + carry;
    uint16_t f = szp_bits(w, res);
    if (res > mask_of(w)) f |= flag::cf;
    if ((a ^ b ^ res) & 0x10) f |= flag::af;
    if ((a ^ res) & (b ^ res) & sign_of(w)) f |= flag::of;
    set_arith(f);
    return uint16_t(res & mask_of(w));
  }
  uint16_t sub(bool w, uint32_t a, uint32_t b, uint32_t borrow) {
    uint32_t res = a - b - borrow;
    uint16_t f = szp_bits(w, res);
    if (res & (mask_of(w) + 1)) f |= flag::cf;
    if ((a ^ b ^ res) & 0x10) f |= flag::af;
    if ((a ^ b) & (a ^ res) & sign_of(w)) f |= flag::of;
    set_arith(f);
    return uint16_t(res & mask_of(w));
  }
  uint16_t logic(bool w, uint32_t res) {
    set_arith(szp_bits(w, res));
    return uint16_t(res & mask_of(w));
  }

  // ADD OR ADC SBB AND SUB XOR CMP, by the opcode's bits 3-5.
  uint16_t alu(int op, bool w, uint16_t a, uint16_t b) {
    switch (op) {
      case 0: return add(w, a, b, 0);
      case 1: return logic(w, a | b);
      case 2: return add(w, a, b, flag(flag::cf));
      case 3: return sub(w, a, b, flag(flag::cf));
      case 4: return logic(w, a & b);
      case 5: return sub(w, a, b, 0);
      case 6: return logic(w, a ^ b);
      default: sub(w, a, b, 0); return a;
    }
  }

  uint16_t inc_dec(bool w, uint16_t v, bool dec) {
    bool carry = flag(flag::cf);
    uint16_t res = dec ? sub(w, v, 1, 0) : add(w, v, 1, 0);
    set(flag::cf, carry);
    return res;
  }

  bool condition(int cc) {
    bool result;
    switch (cc >> 1) {
      case 0: result = flag(flag::of); break;
      case 1: result = flag(flag::cf); break;
      case 2: result = flag(flag::zf); break;
      case 3: result = flag(flag::cf) || flag(flag::zf); break;
      case 4: result = flag(flag::sf); break;
      case 5: result = flag(flag::pf); break;
      case 6: result = flag(flag::sf) != flag(flag::of); break;
      default: result = flag(flag::zf) || (flag(flag::sf) != flag(flag::of)); break;
    }
    return (cc & 1) ? !result : result;
  }

  // Shifts and rotates, one bit at a time as the 8086 does (the count is
  // not masked).
  uint16_t shift(int op, bool w, uint16_t value, unsigned count) {
    if (count == 0) return value;
    const uint32_t mask = mask_of(w), sign = sign_of(w);
    const int top = w ? 15 : 7;
    uint32_t v = value;
    bool cf = flag(flag::cf);
    bool of = flag(flag::of);
    switch (op) {
      case 0:  // ROL
        for (unsigned i = 0; i < count; ++i) {
          cf = (v & sign) != 0;
          v = ((v << 1) | cf) & mask;
        }
        of = ((v & sign) != 0) != cf;
        break;
      case 1:  // ROR
        for (unsigned i = 0; i < count; ++i) {
          cf = (v & 1) != 0;
          v = (v >> 1) | (cf ? sign : 0);
        }
        of = (((v >> top) ^ (v >> (top - 1))) & 1) != 0;
        break;
      case 2:  // RCL
        for (unsigned i = 0; i < count; ++i) {
          bool out = (v & sign) != 0;
          v = ((v << 1) | cf) & mask;
          cf = out;
        }
        of = ((v & sign) != 0) != cf;
        break;
      case 3:  // RCR
        for (unsigned i = 0; i < count; ++i) {
          bool out = (v & 1) != 0;
          v = (v >> 1) | (cf ? sign : 0);
          cf = out;
        }
        of = (((v >> top) ^ (v >> (top - 1))) & 1) != 0;
        break;
      case 4:  // SHL
        for (unsigned i = 0; i < count; ++i) {
          cf = (v & sign) != 0;
          v = (v << 1) & mask;
        }
        of = ((v & sign) != 0) != cf;
        break;
      case 5:  // SHR
        for (unsigned i = 0; i < count; ++i) {
          of = (v & sign) != 0;
          cf = (v & 1) != 0;
          v >>= 1;
        }
        break;
      case 6:  // SETMO: all ones, flags as OR with all ones
        v = mask;
        cf = false;
        of = false;
        break;
      default:  // SAR
        for (unsigned i = 0; i < count; ++i) {
          cf = (v & 1) != 0;
          v = (v >> 1) | (v & sign);
        }
        of = false;
        break;
    }
    set(flag::cf, cf);
    set(flag::of, of);
    if (op >= 4) {
      set_szp(w, v);
      set(flag::af, op == 4 && (v & 0x10) != 0);
    }
    return uint16_t(v);
  }

  // --- interrupts ------------------------------------------------------
  void interrupt(uint8_t vector) {
    push(r.flags);
    set(flag::intr, false);
    set(flag::tf, false);
    push(r.cs);
    push(r.ip);
    r.ip = rd16(0, uint16_t(vector * 4));
    r.cs = rd16(0, uint16_t(vector * 4 + 2));
  }

  void iret() {
    r.ip = pop();
    r.cs = pop();
    set_flags_from_word(pop());
  }

  // F1h: a trap when it lies in the ROM trap area, else a LOCK prefix.
  bool trap(uint32_t at) {
    if (plain) return false;
    uint32_t base = uint32_t(rom::segment) << 4;
    if (at < base || at >= base + rom::trap_area_end) return false;
    uint16_t off = uint16_t(at - base);
    if (off < rom::interrupt_stub(255) + 4) {
      if (off & 3) return false;
      iret();
      if (const Service& s = cpu.interrupt_services_[off >> 2]) s(r);
      return true;
    }
    if (off >= rom::routine_stub(rom::Routine(0)) &&
        off < rom::routine_stub(rom::Routine(rom::kRoutines)) && (off & 3) == 0) {
      r.ip = pop();
      r.cs = pop();
      if (const Service& s = cpu.routine_services_[(off - rom::routine_stub(rom::Routine(0))) >> 2]) s(r);
      return true;
    }
    if (off >= rom::handler_stub(rom::Handler(0)) &&
        off < rom::handler_stub(rom::Handler(rom::kHandlers)) && (off & 3) == 0) {
      iret();
      if (const Service& s = cpu.handler_services_[(off - rom::handler_stub(rom::Handler(0))) >> 2]) s(r);
      return true;
    }
    if (off == rom::return_stub) {
      cpu.returned_ = true;
      return true;
    }
    return false;
  }

  // --- multiply and divide --------------------------------------------
  void multiply(bool w, bool is_signed, uint16_t src) {
    if (!w) {
      uint16_t res;
      bool high;
      if (is_signed) {
        int32_t p = int32_t(int8_t(r.al())) * int8_t(src);
        if (rep) p = -p;
        res = uint16_t(p);
        high = int16_t(res) != int8_t(res);
      } else {
        res = uint16_t(r.al() * uint8_t(src));
        high = (res >> 8) != 0;
      }
      r.ax = res;
      set(flag::cf, high);
      set(flag::of, high);
      set_szp(false, r.ah());
    } else {
      uint32_t res;
      bool high;
      if (is_signed) {
        int64_t p = int64_t(int16_t(r.ax)) * int16_t(src);
        if (rep) p = -p;
        res = uint32_t(p);
        high = int32_t(res) != int16_t(res);
      } else {
        res = uint32_t(r.ax) * src;
        high = (res >> 16) != 0;
      }
      r.ax = uint16_t(res);
      r.dx = uint16_t(res >> 16);
      set(flag::cf, high);
      set(flag::of, high);
      set_szp(true, r.dx);
    }
  }

  // False when the quotient does not fit (the caller raises INT 0).
  bool divide(bool w, bool is_signed, uint16_t src) {
    if (src == 0 || (!w && uint8_t(src) == 0)) return false;
    if (!is_signed) {
      if (!w) {
        uint16_t q = uint16_t(r.ax / uint8_t(src));
        if (q > 0xFF) return false;
        uint8_t rem = uint8_t(r.ax % uint8_t(src));
        r.ax = uint16_t(rem << 8 | q);
      } else {
        uint32_t dividend = uint32_t(r.dx) << 16 | r.ax;
        uint32_t q = dividend / src;
        if (q > 0xFFFF) return false;
        r.dx = uint16_t(dividend % src);
        r.ax = uint16_t(q);
      }
      return true;
    }
    int64_t dividend = w ? int32_t(uint32_t(r.dx) << 16 | r.ax) : int16_t(r.ax);
    int64_t divisor = w ? int16_t(src) : int8_t(uint8_t(src));
    int64_t ad = dividend < 0 ? -dividend : dividend;
    int64_t av = divisor < 0 ? -divisor : divisor;
    int64_t q = ad / av, rem = ad % av;
    if (q > (w ? 0x7FFF : 0x7F)) return false;
    bool negative = (dividend < 0) != (divisor < 0);
    if (rep) negative = !negative;
    if (negative) q = -q;
    if (dividend < 0) rem = -rem;
    if (w) {
      r.ax = uint16_t(q);
      r.dx = uint16_t(rem);
    } else {
      r.ax = uint16_t((uint8_t(rem) << 8) | uint8_t(q));
    }
    return true;
  }

  // --- string instructions ---------------------------------------------
  void string_op(uint8_t op) {
    const bool w = op & 1;
    const int16_t delta = int16_t((flag(flag::df) ? -1 : 1) * (w ? 2 : 1));
    const uint16_t src_seg = data_seg(r.ds);
    const bool compares = op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF;
    for (;;) {
      if (rep && r.cx == 0) return;
      switch (op & 0xFE) {
        case 0xA4:  // MOVS
          if (w) wr16(r.es, r.di, rd16(src_seg, r.si));
          else wr8(r.es, r.di, rd8(src_seg, r.si));
          r.si = uint16_t(r.si + delta);
          r.di = uint16_t(r.di + delta);
          break;
        case 0xA6: {  // CMPS
          uint16_t a = w ? rd16(src_seg, r.si) : rd8(src_seg, r.si);
          uint16_t b = w ? rd16(r.es, r.di) : rd8(r.es, r.di);
          sub(w, a, b, 0);
          r.si = uint16_t(r.si + delta);
          r.di = uint16_t(r.di + delta);
          break;
        }
        case 0xAA:  // STOS
          if (w) wr16(r.es, r.di, r.ax);
          else wr8(r.es, r.di, r.al());
          r.di = uint16_t(r.di + delta);
          break;
        case 0xAC:  // LODS
          if (w) r.ax = rd16(src_seg, r.si);
          else r.set_al(rd8(src_seg, r.si));
          r.si = uint16_t(r.si + delta);
          break;
        default: {  // SCAS
          uint16_t b = w ? rd16(r.es, r.di) : rd8(r.es, r.di);
          sub(w, w ? r.ax : r.al(), b, 0);
          r.di = uint16_t(r.di + delta);
          break;
        }
      }
      if (!rep) return;
      r.cx = uint16_t(r.cx - 1);
      if (compares && (rep == 0xF3) != flag(flag::zf)) return;
    }
  }

  // --- the instruction -------------------------------------------------
  void jump_short(bool taken) {
    int8_t d = int8_t(fetch8());
    if (taken) r.ip = uint16_t(r.ip + d);
  }

  void execute() {
    const bool single_step = flag(flag::tf);
    has_override = false;
    rep = 0;
    uint8_t op;
    for (;;) {
      op = fetch8();
      switch (op) {
        case 0x26: case 0x2E: case 0x36: case 0x3E:
          has_override = true;
          override_seg = sreg((op >> 3) & 3);
          continue;
        case 0xF2: case 0xF3:
          rep = op;
          continue;
        case 0xF0:
          continue;
        case 0xF1:
          if (trap(linear(r.cs, uint16_t(r.ip - 1)))) return;
          continue;
        default:
          break;
      }
      break;
    }
    dispatch(op);
    if (single_step) interrupt(1);
  }

  void dispatch(uint8_t op) {
    switch (op) {
      // ALU r/m, reg / reg, r/m / acc, imm
      case 0x00: case 0x01: case 0x02: case 0x03: case 0x08: case 0x09: case 0x0A: case 0x0B:
      case 0x10: case 0x11: case 0x12: case 0x13: case 0x18: case 0x19: case 0x1A: case 0x1B:
      case 0x20: case 0x21: case 0x22: case 0x23: case 0x28: case 0x29: case 0x2A: case 0x2B:
      case 0x30: case 0x31: case 0x32: case 0x33: case 0x38: case 0x39: case 0x3A: case 0x3B: {
        const bool w = op & 1, to_reg = op & 2;
        const int alu_op = (op >> 3) & 7;
        decode_modrm();
        if (to_reg) {
          uint16_t res = alu(alu_op, w, read_reg(w), read_rm(w));
          if (alu_op != 7) write_reg(w, res);
        } else {
          uint16_t res = alu(alu_op, w, read_rm(w), read_reg(w));
          if (alu_op != 7) write_rm(w, res);
        }
        return;
      }
      case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x34: case 0x3C: {
        uint16_t res = alu((op >> 3) & 7, false, r.al(), fetch8());
        if (((op >> 3) & 7) != 7) r.set_al(uint8_t(res));
        return;
      }
      case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x35: case 0x3D: {
        uint16_t res = alu((op >> 3) & 7, true, r.ax, fetch16());
        if (((op >> 3) & 7) != 7) r.ax = res;
        return;
      }
      case 0x06: case 0x0E: case 0x16: case 0x1E:
        push(sreg(op >> 3));
        return;
      case 0x07: case 0x0F: case 0x17: case 0x1F:
        sreg(op >> 3) = pop();
        return;
      case 0x27: case 0x2F: {  // DAA, DAS
        const uint8_t old_al = r.al();
        const bool old_cf = flag(flag::cf);
        const bool subtract = op == 0x2F;
        // The high-digit test compares with 9Fh instead of 99h only when AF
        // was set on entry.
        const bool wide = flag(flag::af);
        if ((old_al & 0x0F) > 9 || flag(flag::af)) {
          r.set_al(uint8_t(subtract ? r.al() - 6 : r.al() + 6));
          set(flag::af, true);
        } else {
          set(flag::af, false);
        }
        if (old_al > (wide ? 0x9F : 0x99) || old_cf) {
          r.set_al(uint8_t(subtract ? r.al() - 0x60 : r.al() + 0x60));
          set(flag::cf, true);
        } else {
          set(flag::cf, false);
        }
        set_szp(false, r.al());
        return;
      }
      case 0x37: case 0x3F: {  // AAA, AAS
        if ((r.al() & 0x0F) > 9 || flag(flag::af)) {
          if (op == 0x37) {
            r.set_al(uint8_t(r.al() + 6));
            r.set_ah(uint8_t(r.ah() + 1));
          } else {
            r.set_al(uint8_t(r.al() - 6));
            r.set_ah(uint8_t(r.ah() - 1));
          }
          set(flag::af, true);
          set(flag::cf, true);
        } else {
          set(flag::af, false);
          set(flag::cf, false);
        }
        r.set_al(r.al() & 0x0F);
        return;
      }
      case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
        reg16(op & 7) = inc_dec(true, reg16(op & 7), false);
        return;
      case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
        reg16(op & 7) = inc_dec(true, reg16(op & 7), true);
        return;
      case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
        if (op == 0x54) {  // PUSH SP pushes the decremented value
          r.sp = uint16_t(r.sp - 2);
          wr16(r.ss, r.sp, r.sp);
        } else {
          push(reg16(op & 7));
        }
        return;
      case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F: {
        uint16_t v = pop();
        reg16(op & 7) = v;
        return;
      }
      case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67:
      case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E: case 0x6F:
      case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
      case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
        jump_short(condition(op & 0x0F));
        return;
      case 0x80: case 0x81: case 0x82: case 0x83: {
        const bool w = op & 1;
        decode_modrm();
        uint16_t a = read_rm(w);
        uint16_t b = op == 0x81 ? fetch16() : op == 0x83 ? uint16_t(int8_t(fetch8())) : fetch8();
        uint16_t res = alu(reg, w, a, b);
        if (reg != 7) write_rm(w, res);
        return;
      }
      case 0x84: case 0x85: {
        const bool w = op & 1;
        decode_modrm();
        logic(w, read_rm(w) & read_reg(w));
        return;
      }
      case 0x86: case 0x87: {
        const bool w = op & 1;
        decode_modrm();
        uint16_t a = read_rm(w), b = read_reg(w);
        write_rm(w, b);
        write_reg(w, a);
        return;
      }
      case 0x88: case 0x89:
        decode_modrm();
        write_rm(op & 1, read_reg(op & 1));
        return;
      case 0x8A: case 0x8B:
        decode_modrm();
        write_reg(op & 1, read_rm(op & 1));
        return;
      case 0x8C:
        decode_modrm();
        write_rm(true, sreg(reg));
        return;
      case 0x8D:
        decode_modrm();
        if (mod != 3) reg16(reg) = ea_off;
        return;
      case 0x8E:
        decode_modrm();
        sreg(reg) = read_rm(true);
        return;
      case 0x8F: {
        uint16_t v = pop();
        decode_modrm();
        write_rm(true, v);
        return;
      }
      case 0x90: return;
      case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
        std::swap(r.ax, reg16(op & 7));
        return;
      case 0x98: r.ax = uint16_t(int16_t(int8_t(r.al()))); return;
      case 0x99: r.dx = (r.ax & 0x8000) ? 0xFFFF : 0; return;
      case 0x9A: {
        uint16_t off = fetch16(), seg = fetch16();
        push(r.cs);
        push(r.ip);
        r.cs = seg;
        r.ip = off;
        return;
      }
      case 0x9B: return;  // WAIT: no coprocessor
      case 0x9C: push(r.flags); return;
      case 0x9D: set_flags_from_word(pop()); return;
      case 0x9E: r.flags = uint16_t((r.flags & 0xFF00) | (r.ah() & 0xD5) | 0x02); return;
      case 0x9F: r.set_ah(uint8_t(r.flags)); return;
      case 0xA0: r.set_al(rd8(data_seg(r.ds), fetch16())); return;
      case 0xA1: r.ax = rd16(data_seg(r.ds), fetch16()); return;
      case 0xA2: wr8(data_seg(r.ds), fetch16(), r.al()); return;
      case 0xA3: wr16(data_seg(r.ds), fetch16(), r.ax); return;
      case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD:
      case 0xAE: case 0xAF:
        string_op(op);
        return;
      case 0xA8: logic(false, r.al() & fetch8()); return;
      case 0xA9: logic(true, r.ax & fetch16()); return;
      case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        set_reg8(op & 7, fetch8());
        return;
      case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        reg16(op & 7) = fetch16();
        return;
      case 0xC0: case 0xC2: {
        uint16_t n = fetch16();
        r.ip = pop();
        r.sp = uint16_t(r.sp + n);
        return;
      }
      case 0xC1: case 0xC3: r.ip = pop(); return;
      case 0xC4: case 0xC5:
        decode_modrm();
        if (mod != 3) {
          reg16(reg) = rd16(ea_seg, ea_off);
          (op == 0xC4 ? r.es : r.ds) = rd16(ea_seg, uint16_t(ea_off + 2));
        }
        return;
      case 0xC6: case 0xC7: {
        const bool w = op & 1;
        decode_modrm();
        write_rm(w, w ? fetch16() : fetch8());
        return;
      }
      case 0xC8: case 0xCA: {
        uint16_t n = fetch16();
        r.ip = pop();
        r.cs = pop();
        r.sp = uint16_t(r.sp + n);
        return;
      }
      case 0xC9: case 0xCB:
        r.ip = pop();
        r.cs = pop();
        return;
      case 0xCC: interrupt(3); return;
      case 0xCD: interrupt(fetch8()); return;
      case 0xCE:
        if (flag(flag::of)) interrupt(4);
        return;
      case 0xCF: iret(); return;
      case 0xD0: case 0xD1: case 0xD2: case 0xD3: {
        const bool w = op & 1;
        decode_modrm();
        uint16_t v = read_rm(w);
        unsigned count = op & 2 ? r.cl() : 1;
        write_rm(w, shift(reg, w, v, count));
        return;
      }
      case 0xD4: {  // AAM
        uint8_t base = fetch8();
        if (base == 0) {
          set_szp(false, 0);
          interrupt(0);
          return;
        }
        uint8_t al = r.al();
        r.set_ah(uint8_t(al / base));
        r.set_al(uint8_t(al % base));
        set_szp(false, r.al());
        return;
      }
      case 0xD5: {  // AAD
        uint8_t base = fetch8();
        uint8_t al = add(false, r.al(), uint8_t(r.ah() * base), 0);
        r.ax = al;
        return;
      }
      case 0xD6: r.set_al(flag(flag::cf) ? 0xFF : 0x00); return;  // SALC
      case 0xD7: r.set_al(rd8(data_seg(r.ds), uint16_t(r.bx + r.al()))); return;
      case 0xD8: case 0xD9: case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
        decode_modrm();  // ESC: no coprocessor listens
        return;
      case 0xE0: {
        r.cx = uint16_t(r.cx - 1);
        jump_short(r.cx != 0 && !flag(flag::zf));
        return;
      }
      case 0xE1: {
        r.cx = uint16_t(r.cx - 1);
        jump_short(r.cx != 0 && flag(flag::zf));
        return;
      }
      case 0xE2: {
        r.cx = uint16_t(r.cx - 1);
        jump_short(r.cx != 0);
        return;
      }
      case 0xE3: jump_short(r.cx == 0); return;
      case 0xE4: r.set_al(port_in(fetch8())); return;
      case 0xE5: {
        uint8_t port = fetch8();
        r.ax = port_in16(port);
        return;
      }
      case 0xE6: pc.out8(fetch8(), r.al()); return;
      case 0xE7: port_out16(fetch8(), r.ax); return;
      case 0xE8: {
        uint16_t d = fetch16();
        push(r.ip);
        r.ip = uint16_t(r.ip + d);
        return;
      }
      case 0xE9: {
        uint16_t d = fetch16();
        r.ip = uint16_t(r.ip + d);
        return;
      }
      case 0xEA: {
        uint16_t off = fetch16(), seg = fetch16();
        r.cs = seg;
        r.ip = off;
        return;
      }
      case 0xEB: jump_short(true); return;
      case 0xEC: r.set_al(port_in(r.dx)); return;
      case 0xED: r.ax = port_in16(r.dx); return;
      case 0xEE: pc.out8(r.dx, r.al()); return;
      case 0xEF: port_out16(r.dx, r.ax); return;
      case 0xF4: halt(); return;
      case 0xF5: set(flag::cf, !flag(flag::cf)); return;
      case 0xF6: case 0xF7: group3(op & 1); return;
      case 0xF8: set(flag::cf, false); return;
      case 0xF9: set(flag::cf, true); return;
      case 0xFA: set(flag::intr, false); return;
      case 0xFB: set(flag::intr, true); return;
      case 0xFC: set(flag::df, false); return;
      case 0xFD: set(flag::df, true); return;
      case 0xFE: case 0xFF: group5(op & 1); return;
      default: return;  // prefixes are taken before dispatch
    }
  }

  uint8_t port_in(uint16_t port) { return plain ? 0xFF : pc.in8(port); }
  uint16_t port_in16(uint16_t port) {
    uint8_t lo = port_in(port);
    return uint16_t(lo | port_in(uint16_t(port + 1)) << 8);
  }
  void port_out16(uint16_t port, uint16_t v) {
    if (plain) return;
    pc.out8(port, uint8_t(v));
    pc.out8(uint16_t(port + 1), uint8_t(v >> 8));
  }

  void group3(bool w) {
    decode_modrm();
    switch (reg) {
      case 0: case 1:
        logic(w, read_rm(w) & (w ? fetch16() : fetch8()));
        return;
      case 2: write_rm(w, uint16_t(~read_rm(w))); return;
      case 3: write_rm(w, sub(w, 0, read_rm(w), 0)); return;
      case 4: multiply(w, false, read_rm(w)); return;
      case 5: multiply(w, true, read_rm(w)); return;
      default:
        if (!divide(w, reg == 7, read_rm(w))) interrupt(0);
        return;
    }
  }

  void group5(bool w) {
    decode_modrm();
    switch (reg) {
      case 0: write_rm(w, inc_dec(w, read_rm(w), false)); return;
      case 1: write_rm(w, inc_dec(w, read_rm(w), true)); return;
      case 2: {
        uint16_t target = read_rm(true);
        push(r.ip);
        r.ip = target;
        return;
      }
      case 3:
        if (mod == 3) return;
        push(r.cs);
        push(r.ip);
        r.ip = rd16(ea_seg, ea_off);
        r.cs = rd16(ea_seg, uint16_t(ea_off + 2));
        return;
      case 4: r.ip = read_rm(true); return;
      case 5:
        if (mod == 3) return;
        r.ip = rd16(ea_seg, ea_off);
        r.cs = rd16(ea_seg, uint16_t(ea_off + 2));
        return;
      default:  // PUSH r/m; PUSH SP pushes the decremented value
        if (mod == 3 && rm == 4) {
          r.sp = uint16_t(r.sp - 2);
          wr16(r.ss, r.sp, r.sp);
        } else {
          push(read_rm(true));
        }
        return;
    }
  }

  // HLT: waits for an interrupt. Only the timer interrupts, so with IF
  // clear (or no host to wait on) the CPU carries on at once.
  void halt() {
    if (plain || !flag(flag::intr)) return;
    uint32_t before = pc.timer.ticks();
    for (int guard = 0; guard < 1000 && pc.timer.ticks() == before; ++guard) {
      cpu.poll();
      if (pc.timer.ticks() != before) break;
      pc.clock.sleep_ms(pc.timer.ms_to_next_tick() + 1);
      pc.timer.service();
    }
  }
};

Cpu::Cpu(PC& pc) : pc_(pc) {}

void Cpu::reset() {
  install_trap_stubs(pc_);
  regs = Registers{};
  // The tick interrupts the code that runs (not while it has interrupts
  // disabled), or runs on the ROM stack when none does.
  pc_.timer.set_tick_runner(
      [](void* context) {
        Cpu& cpu = *static_cast<Cpu*>(context);
        Registers r = cpu.regs;
        if (cpu.running()) {
          if (!r.flag_set(flag::intr)) return;
        } else {
          r = Registers{};
          r.ss = rom::native_stack_segment;
          r.sp = rom::native_stack_top;
          r.flags = flag::fixed_ones | flag::intr;
        }
        cpu.interrupt(0x1C, r);
      },
      this);
}

void Cpu::set_interrupt_service(uint8_t vector, Service service) {
  interrupt_services_[vector] = std::move(service);
}

void Cpu::set_handler_service(rom::Handler handler, Service service) {
  handler_services_[int(handler)] = std::move(service);
}

void Cpu::set_routine_service(rom::Routine routine, Service service) {
  routine_services_[int(routine)] = std::move(service);
}

void Cpu::call_routine(rom::Routine routine, Registers& r) {
  if (const Service& s = routine_services_[int(routine)]) s(r);
}

void Cpu::step() {
  CpuCore core(*this);
  core.execute();
  ++instructions_;
}

void Cpu::poll() {
  if (poll_hook_) poll_hook_();
}

namespace {

// Saves the CPU state of the caller of a nested run and puts it back
// however the run ends.
struct RunScope {
  Cpu& cpu;
  Registers saved;
  bool saved_returned;
  bool& returned;
  int& depth;
  RunScope(Cpu& c, bool& ret, int& d, uint32_t& runs)
      : cpu(c), saved(c.regs), saved_returned(ret), returned(ret), depth(d) {
    returned = false;
    if (depth++ == 0) ++runs;
  }
  ~RunScope() {
    cpu.regs = saved;
    returned = saved_returned;
    --depth;
  }
};

}  // namespace

void Cpu::run_until_return() {
  CpuCore core(*this);
  while (!returned_) {
    core.execute();
    if ((++instructions_ & (kPollInterval - 1)) == 0) poll();
  }
}

void Cpu::call_far(uint16_t segment, uint16_t offset, Registers& r) {
  if (run_depth_ >= kMaxNesting) return;
  Registers result;
  {
    RunScope scope(*this, returned_, run_depth_, runs_);
    regs = r;
    CpuCore core(*this);
    core.push(rom::segment);
    core.push(rom::return_stub);
    regs.cs = segment;
    regs.ip = offset;
    run_until_return();
    result = regs;
  }
  r = result;  // r may be the registers of an outer run
}

void Cpu::interrupt(uint8_t vector, Registers& r) {
  uint32_t entry = uint32_t(vector) * 4;
  call_handler(pc_.read16(entry + 2), pc_.read16(entry), r);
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
  if (run_depth_ >= kMaxNesting) return;
  Registers result;
  {
    RunScope scope(*this, returned_, run_depth_, runs_);
    regs = r;
    CpuCore core(*this);
    // The handler's IRET returns to the return stub.
    core.push(regs.flags);
    core.push(rom::segment);
    core.push(rom::return_stub);
    regs.flags = uint16_t(regs.flags & ~(flag::intr | flag::tf));
    regs.cs = seg;
    regs.ip = off;
    run_until_return();
    result = regs;
  }
  r = result;
}

}  // namespace zrk
