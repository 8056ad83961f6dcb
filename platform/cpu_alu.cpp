// The instructions that set the flags themselves: shifts and rotates,
// multiply and divide, and the decimal and ASCII adjustments.
#include "platform/cpu_core.h"

namespace zrk {

// One bit at a time as the 8086 does (the count is not masked).
uint16_t CpuCore::shift(int op, bool w, uint16_t value, unsigned count) {
  // A count of zero leaves every flag as it was.
  if (count == 0) return value;
  const uint32_t mask = w ? 0xFFFF : 0xFF, sign = w ? 0x8000 : 0x80;
  const int top = w ? 15 : 7;
  uint32_t v = value;
  bool cf = flags.cf();
  bool of = flags.get(flag::of);
  switch (op) {
    case 0:  // ROL
      for (unsigned i = 0; i < count; ++i) {
        cf = (v & sign) != 0;
        // The bit that leaves the top comes back in at bit 0: 81h by one gives 03h with CF set,
        // and OF is set because the new sign differs from CF.
        v = ((v << 1) | cf) & mask;
      }
      of = ((v & sign) != 0) != cf;
      break;
    case 1:  // ROR
      for (unsigned i = 0; i < count; ++i) {
        cf = (v & 1) != 0;
        v = (v >> 1) | (cf ? sign : 0);
      }
      // OF is set when the two top bits of the result differ, as when 01h turns into 80h.
      of = (((v >> top) ^ (v >> (top - 1))) & 1) != 0;
      break;
    case 2:  // RCL
      for (unsigned i = 0; i < count; ++i) {
        // The carry is part of the loop, so the outgoing bit is held aside until the old carry has
        // been shifted in. A byte comes back unchanged after nine steps.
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
        // Taken before each shift, so the last step decides: 80h by one sets OF, by two clears it.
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
        // The sign bit is put back at each step, so 81h becomes C0h and a negative value settles
        // at all ones.
        v = (v >> 1) | (v & sign);
      }
      of = false;
      break;
  }
  flags.set(flag::cf, cf);
  flags.set(flag::of, of);
  // The rotates, 0 to 3, leave SF, ZF, PF and AF alone. AF follows bit 4 of the result for SHL and
  // is cleared for the others.
  if (op >= 4) {
    flags.set_szp(w, v);
    flags.set(flag::af, op == 4 && (v & 0x10) != 0);
  }
  return uint16_t(v);
}

// A REP prefix negates the product of IMUL (and the quotient of IDIV).
void CpuCore::multiply(bool w, bool is_signed, uint16_t src) {
  bool high;
  if (!w) {
    uint16_t res;
    if (is_signed) {
      int32_t p = int32_t(int8_t(al())) * int8_t(src);
      if (rep) p = -p;
      res = uint16_t(p);
      // CF and OF report that the upper half is needed, that is, not just the sign of the lower
      // half. 100 * 2 = 00C8h sets them, since C8h alone reads as -56; 10 * -3 = FFE2h clears
      // them.
      high = int16_t(res) != int8_t(res);
    } else {
      res = uint16_t(al() * uint8_t(src));
      high = (res >> 8) != 0;
    }
    reg[AX] = res;
  } else {
    uint32_t res;
    if (is_signed) {
      int64_t p = int64_t(int16_t(reg[AX])) * int16_t(src);
      if (rep) p = -p;
      res = uint32_t(p);
      high = int32_t(res) != int16_t(res);
    } else {
      res = uint32_t(reg[AX]) * src;
      high = (res >> 16) != 0;
    }
    reg[AX] = uint16_t(res);
    reg[DX] = uint16_t(res >> 16);
  }
  flags.set(flag::cf, high);
  flags.set(flag::of, high);
  // SF, ZF and PF describe the upper half of the product, not the whole.
  flags.set_szp(w, w ? reg[DX] : ah());
}

// Returns false for a zero divisor or a quotient that does not fit, before any register is
// written, so AX and DX keep the dividend. For a byte divide only the low byte of src counts.
bool CpuCore::divide(bool w, bool is_signed, uint16_t src) {
  if (src == 0 || (!w && uint8_t(src) == 0)) return false;
  const uint16_t ax = reg[AX];
  if (!is_signed) {
    if (!w) {
      uint16_t q = uint16_t(ax / uint8_t(src));
      if (q > 0xFF) return false;
      uint8_t rem = uint8_t(ax % uint8_t(src));
      reg[AX] = uint16_t(rem << 8 | q);
    } else {
      uint32_t dividend = uint32_t(reg[DX]) << 16 | ax;
      uint32_t q = dividend / src;
      if (q > 0xFFFF) return false;
      reg[DX] = uint16_t(dividend % src);
      reg[AX] = uint16_t(q);
    }
    return true;
  }
  int64_t dividend = w ? int32_t(uint32_t(reg[DX]) << 16 | ax) : int16_t(ax);
  int64_t divisor = w ? int16_t(src) : int8_t(uint8_t(src));
  // Divides magnitudes and applies the signs afterwards. 64 bits are needed so that the most
  // negative 32-bit dividend can be negated.
  int64_t ad = dividend < 0 ? -dividend : dividend;
  int64_t av = divisor < 0 ? -divisor : divisor;
  int64_t q = ad / av, rem = ad % av;
  // The limit is the same for both signs, so a quotient of -128 is refused too: FF80h / 1 has
  // magnitude 128.
  if (q > (w ? 0x7FFF : 0x7F)) return false;
  bool negative = (dividend < 0) != (divisor < 0);
  if (rep) negative = !negative;
  if (negative) q = -q;
  // The remainder takes the dividend's sign, and REP does not affect it: -7 / 2 gives -3 remainder
  // -1.
  if (dividend < 0) rem = -rem;
  if (w) {
    reg[AX] = uint16_t(q);
    reg[DX] = uint16_t(rem);
  } else {
    reg[AX] = uint16_t((uint8_t(rem) << 8) | uint8_t(q));
  }
  return true;
}

// Both digit tests use AL as it was on entry, so the first correction cannot influence the second.
// After an addition, 9Ah with AF and CF clear becomes A0h, then 00h with CF set. With AF set on
// entry it stops at A0h with CF clear.
void CpuCore::decimal_adjust(bool subtract) {
  const uint8_t old_al = al();
  const bool old_cf = flags.cf();
  const bool old_af = flags.get(flag::af);
  // The high-digit test compares with 9Fh instead of 99h only when AF
  // was set on entry.
  const bool wide = old_af;
  if ((old_al & 0x0F) > 9 || old_af) {
    byte_reg(0) = uint8_t(subtract ? al() - 6 : al() + 6);
    flags.set(flag::af, true);
  } else {
    flags.set(flag::af, false);
  }
  if (old_al > (wide ? 0x9F : 0x99) || old_cf) {
    byte_reg(0) = uint8_t(subtract ? al() - 0x60 : al() + 0x60);
    flags.set(flag::cf, true);
  } else {
    flags.set(flag::cf, false);
  }
  flags.set_szp(false, al());
}

// AL and AH are corrected as separate bytes, so a carry out of AL does not reach AH. With AF
// clear, 000Bh becomes 0111h and, once the upper digit is masked off, 0101h.
void CpuCore::ascii_adjust(bool subtract) {
  if ((al() & 0x0F) > 9 || flags.get(flag::af)) {
    byte_reg(0) = uint8_t(subtract ? al() - 6 : al() + 6);
    byte_reg(1) = uint8_t(subtract ? ah() - 1 : ah() + 1);
    flags.set(flag::af, true);
    flags.set(flag::cf, true);
  } else {
    flags.set(flag::af, false);
    flags.set(flag::cf, false);
  }
  byte_reg(0) = al() & 0x0F;
}

void CpuCore::ascii_multiply(uint8_t divisor) {
  if (divisor == 0) {
    // The flags are set as for a zero result before the interrupt pushes them, so the handler's
    // saved copy shows them; AX is left alone.
    flags.set_szp(false, 0);
    interrupt(0);
    return;
  }
  const uint8_t v = al();
  // Splits AL into two digits: 63 with divisor 10 gives AH=6 and AL=3.
  byte_reg(1) = uint8_t(v / divisor);
  byte_reg(0) = uint8_t(v % divisor);
  flags.set_szp(false, al());
}

void CpuCore::ascii_divide(uint8_t multiplier) {
  // Joins two digits again: AH=6 and AL=3 with multiplier 10 give 63. The product is cut to 8 bits
  // before the addition, and the flags come from that addition.
  reg[AX] = flags.add<false>(al(), uint8_t(ah() * multiplier));
}

}  // namespace zrk
