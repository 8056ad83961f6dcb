// MOVS CMPS STOS LODS SCAS, with and without a REP prefix. The source
// segment may be overridden; the destination is always ES.
#include "platform/cpu_core.h"

namespace zrk {

namespace {

// Masking with 0xF6 drops the width bit and bit 3, so A6, A7, AE and AF all match: 0xAF & 0xF6 =
// 0xA6.
bool compares(uint8_t op) { return (op & 0xF6) == 0xA6; }  // CMPS, SCAS

}  // namespace

void CpuCore::string_op(uint8_t op) {
  const bool w = op & 1;
  // With DF set and word size this is -2, held as 0xFFFE; the 16-bit sums below wrap, so 0x0000
  // steps back to 0xFFFE within the segment.
  const uint16_t delta = uint16_t((flags.get(flag::df) ? -1 : 1) * (w ? 2 : 1));
  const uint32_t src = ds_base;
  uint16_t& si = reg[SI];
  uint16_t& di = reg[DI];
  for (;;) {
    // CX is tested before the first element, so a repeat with CX = 0 touches neither memory nor
    // flags.
    if (rep && reg[CX] == 0) return;
    switch (op & 0xFE) {
      case 0xA4:  // MOVS
        if (w) bus.write16(base[ES], di, bus.read16(src, si));
        else bus.write8(base[ES], di, bus.read8(src, si));
        si = uint16_t(si + delta);
        di = uint16_t(di + delta);
        break;
      case 0xA6: {  // CMPS
        const uint16_t a = w ? bus.read16(src, si) : bus.read8(src, si);
        const uint16_t b = w ? bus.read16(base[ES], di) : bus.read8(base[ES], di);
        if (w) flags.sub<true>(a, b);
        else flags.sub<false>(a, b);
        si = uint16_t(si + delta);
        di = uint16_t(di + delta);
        break;
      }
      case 0xAA:  // STOS
        if (w) bus.write16(base[ES], di, reg[AX]);
        else bus.write8(base[ES], di, al());
        di = uint16_t(di + delta);
        break;
      case 0xAC:  // LODS
        if (w) reg[AX] = bus.read16(src, si);
        else byte_reg(0) = bus.read8(src, si);
        si = uint16_t(si + delta);
        break;
      default:  // SCAS
        if (w) flags.sub<true>(reg[AX], bus.read16(base[ES], di));
        else flags.sub<false>(al(), bus.read8(base[ES], di));
        di = uint16_t(di + delta);
        break;
    }
    if (!rep) return;
    reg[CX] = uint16_t(reg[CX] - 1);
    // F3 goes on while ZF is set, the other prefix while it is clear. CX has already been
    // decremented, so it also counts the element that ended the scan.
    if (compares(op) && (rep == 0xF3) != flags.zf()) return;
  }
}

}  // namespace zrk
