// The form table: one row per accepted (mnemonic, operand class, operand
// class) with its opcode, ModRM template and flags, and the lookup that
// falls back from exact classes to the generic register and memory classes.
#pragma once
#include <cstdint>
#include <span>

namespace zrk {

// Operand classes.
namespace cls {
constexpr uint8_t kAL = 0;     // 0-7: AL CL DL BL AH CH DH BH
constexpr uint8_t kCL = 1;
constexpr uint8_t kR8 = 7;     // also: any 8-bit register
constexpr uint8_t kAX = 8;     // 8-15: AX CX DX BX SP BP SI DI
constexpr uint8_t kDX = 10;
constexpr uint8_t kR16 = 15;   // also: any 16-bit register
constexpr uint8_t kMem0 = 16;  // 16-23: [BX+SI] [BX+DI] [BP+SI] [BP+DI] [SI] [DI] [BP] [BX]
constexpr uint8_t kMem = 23;   // also: any memory form
constexpr uint8_t kES = 24;    // 24-27: ES CS SS DS
constexpr uint8_t kCS = 25;
constexpr uint8_t kSS = 26;
constexpr uint8_t kDS = 27;
constexpr uint8_t kNone = 28;
constexpr uint8_t kImm = 29;
constexpr uint8_t kAddr = 30;  // [expression]

constexpr bool is_r8(uint8_t c) { return c <= 7; }
constexpr bool is_r16(uint8_t c) { return c >= 8 && c <= 15; }
constexpr bool is_mem(uint8_t c) { return c >= 16 && c <= 23; }
constexpr bool is_sreg(uint8_t c) { return c >= 24 && c <= 27; }
// 0-7 -> 7, 8-15 -> 15, 16-23 -> 23; the other classes have no generic form.
constexpr uint8_t generic(uint8_t c) { return c < 24 ? uint8_t(c | 7) : c; }
}  // namespace cls

// Flag bits of a row.
namespace form {
constexpr uint8_t kModRM = 0x01;    // a ModRM byte follows; modrm is its template
constexpr uint8_t kSized = 0x02;    // BYTE PTR / WORD PTR set opcode bit 0
constexpr uint8_t kSignExt = 0x04;  // the sign-extended byte immediate may be used
constexpr uint8_t kReg1 = 0x08;     // with ModRM: operand 1 in reg, 2 in r/m; without: opcode + operand 2
constexpr uint8_t kReg2 = 0x10;     // with ModRM: operand 1 in r/m; without: opcode + operand 1
constexpr uint8_t kWord = 0x20;     // trailing value is a word (alone: offset and segment)
constexpr uint8_t kAbs = 0x40;      // trailing value is absolute (alone: a direct address)
constexpr uint8_t kImmediate = 0x80;  // trailing value is the immediate (alone: relative)

constexpr uint8_t kRegRm = kModRM | kReg1;          // reg = operand 1, r/m = operand 2
constexpr uint8_t kRmReg = kModRM | kReg1 | kReg2;  // reg = operand 2, r/m = operand 1
constexpr uint8_t kRmExt = kModRM | kReg2;          // r/m = operand 1, reg = the template's /n
constexpr uint8_t kData = kReg1 | kReg2;            // without ModRM: a directive, no opcode byte
constexpr uint8_t kByteImm = kAbs | kImmediate;
constexpr uint8_t kWordImm = kWord | kAbs | kImmediate;
constexpr uint8_t kRel8 = kImmediate;
constexpr uint8_t kRel16 = kWord | kImmediate;
constexpr uint8_t kDirect = kWord | kAbs;
constexpr uint8_t kFar = kWord;
}  // namespace form

struct Form {
  uint8_t mnemonic;
  uint8_t class1;
  uint8_t class2;
  uint8_t opcode;
  uint8_t modrm;
  uint8_t flags;
};

// The row for the operand classes, trying (c1, c2), (c1, generic c2),
// (generic c1, c2) and (generic c1, generic c2) in turn; nullptr if none.
const Form* find_form(uint8_t mnemonic, uint8_t class1, uint8_t class2);

// Every row, for inspection.
std::span<const Form> all_forms();

}  // namespace zrk
