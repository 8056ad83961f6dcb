// The FLAGS word of the 8086 core, with the arithmetic flags of the last
// ADD, SUB, logic, INC or DEC kept lazily: the operation, its operands and
// its result are stored, and PF AF ZF SF OF are worked out only when an
// instruction (or PUSHF, LAHF, an interrupt, a service) reads them. CF is
// kept apart, always current.
#pragma once
#include <cstdint>

#include "platform/cpu.h"

namespace zrk {

class LazyFlags {
 public:
  void load(uint16_t word) {
    word_ = uint16_t(word & ~flag::cf);
    cf_ = word & flag::cf;
    kind_ = kNone;
  }
  // The whole FLAGS word.
  uint16_t word() {
    settle();
    return uint16_t(word_ | cf_);
  }

  bool get(uint16_t f) {
    if (f & kLazy) settle();
    return ((word_ | cf_) & f) != 0;
  }
  void set(uint16_t f, bool on) {
    if (f & kLazy) settle();
    if (f & flag::cf) cf_ = on;
    f &= uint16_t(~flag::cf);
    word_ = uint16_t(on ? word_ | f : word_ & ~f);
  }
  // Sets ZF SF PF from a byte or word value.
  void set_szp(bool w, uint32_t v) {
    settle();
    word_ = uint16_t((word_ & ~(flag::zf | flag::sf | flag::pf)) | szp(w, v));
  }
  bool cf() const { return cf_ != 0; }
  bool zf() const { return kind_ != kNone ? res_ == 0 : (word_ & flag::zf) != 0; }

  // The condition of Jcc by the opcode's low nibble.
  bool condition(int cc) {
    bool result;
    switch (cc >> 1) {
      case 1: result = cf(); break;
      case 2: result = zf(); break;
      case 3: result = cf() || zf(); break;
      default: {
        settle();
        const bool sf = word_ & flag::sf, of = word_ & flag::of;
        switch (cc >> 1) {
          case 0: result = of; break;
          case 4: result = sf; break;
          case 5: result = word_ & flag::pf; break;
          case 6: result = sf != of; break;
          default: result = (word_ & flag::zf) || sf != of; break;
        }
      }
    }
    return (cc & 1) ? !result : result;
  }

  // The ALU: each returns the result and records the flags. W: word-wide.
  template <bool W>
  uint16_t add(uint32_t a, uint32_t b, uint32_t carry = 0) {
    uint32_t res = a + b + carry;
    cf_ = uint8_t(res >> kBits<W>);  // 0 or 1
    return record(W ? kAdd16 : kAdd8, a, b, res);
  }
  template <bool W>
  uint16_t sub(uint32_t a, uint32_t b, uint32_t borrow = 0) {
    uint32_t res = a - b - borrow;
    cf_ = uint8_t((res >> kBits<W>) & 1);
    return record(W ? kSub16 : kSub8, a, b, res);
  }
  template <bool W>
  uint16_t logic(uint32_t res) {
    cf_ = 0;
    return record(W ? kLogic16 : kLogic8, 0, 0, res);
  }
  // INC and DEC keep CF.
  template <bool W>
  uint16_t inc(uint32_t v) { return record(W ? kAdd16 : kAdd8, v, 1, v + 1); }
  template <bool W>
  uint16_t dec(uint32_t v) { return record(W ? kSub16 : kSub8, v, 1, v - 1); }

  // ADD OR ADC SBB AND SUB XOR CMP by the opcode's bits 3-5 (CMP gives a).
  template <bool W>
  uint16_t alu(int op, uint16_t a, uint16_t b) {
    switch (op) {
      case 0: return add<W>(a, b);
      case 1: return logic<W>(a | b);
      case 2: return add<W>(a, b, cf());
      case 3: return sub<W>(a, b, cf());
      case 4: return logic<W>(a & b);
      case 5: return sub<W>(a, b);
      case 6: return logic<W>(a ^ b);
      default: sub<W>(a, b); return a;
    }
  }

 private:
  // ZF SF PF of a byte or word value.
  static uint16_t szp(bool w, uint32_t v);
  // The lazy kinds: bit 0 tells a word from a byte.
  enum Kind : uint8_t { kNone = 0, kAdd8 = 2, kAdd16, kSub8, kSub16, kLogic8, kLogic16 };
  static constexpr uint16_t kLazy = flag::pf | flag::af | flag::zf | flag::sf | flag::of;
  template <bool W>
  static constexpr int kBits = W ? 16 : 8;

  uint16_t record(Kind kind, uint32_t a, uint32_t b, uint32_t res) {
    const uint16_t mask = kind & 1 ? 0xFFFF : 0xFF;
    kind_ = kind;
    a_ = uint16_t(a);
    b_ = uint16_t(b);
    res_ = uint16_t(res & mask);
    return res_;
  }
  void settle() {
    if (kind_ != kNone) compute();
  }
  void compute();

  uint16_t word_ = flag::fixed_ones;  // without CF; PF AF ZF SF OF stale while kind_ is not kNone
  uint8_t cf_ = 0;  // 0 or 1
  Kind kind_ = kNone;
  uint16_t a_ = 0, b_ = 0, res_ = 0;
};

}  // namespace zrk
