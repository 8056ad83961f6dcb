/*
 * Works out the deferred arithmetic flags from the saved operands and result, then merges them
 * into the stored word so that later reads find them settled.
 */
#include "platform/cpu_flags.h"

namespace zrk {

namespace {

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

}  // namespace

uint16_t LazyFlags::szp(bool w, uint32_t v) {
  v &= w ? 0xFFFF : 0xFF;
  uint16_t f = kParity.even[v & 0xFF] ? flag::pf : 0;
  if (v == 0) f |= flag::zf;
  if (v & (w ? 0x8000 : 0x80)) f |= flag::sf;
  return f;
}

void LazyFlags::compute() {
  const bool w = kind_ & 1;
  const uint32_t sign = w ? 0x8000 : 0x80;
  uint16_t f = szp(w, res_);
  if (kind_ != kLogic8 && kind_ != kLogic16) {
    if ((a_ ^ b_ ^ res_) & 0x10) f |= flag::af;
    // Adding bytes 7Fh and 01h gives 80h: both operands differ from the result in bit 7, so OF is
    // set.
    const uint32_t overflow = kind_ <= kAdd16 ? (a_ ^ res_) & (b_ ^ res_) : (a_ ^ b_) & (a_ ^ res_);
    if (overflow & sign) f |= flag::of;
  }
  word_ = uint16_t((word_ & ~kLazy) | f);
  kind_ = kNone;
}

}  // namespace zrk
