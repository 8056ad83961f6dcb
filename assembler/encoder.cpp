/*
 * Finds the table row for a mnemonic and its operand classes and turns the row's flags into bytes.
 * INT 3, strings and OPT return early; for the rest the opcode is adjusted for size and short
 * immediates, then opcode, ModRM and trailing value are buffered in that order. The buffer is
 * emitted at the very end because relative jumps are computed from P% while it still points at the
 * opcode.
 */
#include "assembler/encoder.h"

#include "assembler/forms.h"
#include "assembler/location.h"
#include "assembler/mnemonics.h"
#include "core/errors.h"
#include "core/interp.h"

namespace zrk {

namespace {

// The bytes of one instruction, built before any is stored so that an
// error leaves nothing half-written.
struct Bytes {
  // add does no bounds check. Opcode, ModRM, a word displacement and the longest trailer, a
  // four-byte far address, come to exactly 8.
  uint8_t data[8];
  int size = 0;
  void add(uint8_t b) { data[size++] = b; }
  void add_word(uint16_t w) {
    add(uint8_t(w));
    add(uint8_t(w >> 8));
  }
};

bool fits_signed_byte(int32_t v) { return v >= -128 && v <= 127; }

// ModRM byte and displacement for the r/m operand rm with reg field reg.
void add_modrm(Bytes& out, uint8_t reg, const Operand& rm) {
  const uint8_t reg_field = uint8_t((reg & 7) << 3);
  if (rm.cls == cls::kAddr) {
    out.add(uint8_t(0x06 | reg_field));
    out.add_word(uint16_t(rm.value));
  } else if (cls::is_mem(rm.cls)) {
    const uint8_t r = rm.number();
    const int16_t disp = int16_t(uint16_t(rm.value));
    // r/m 6 without a displacement is the code for a direct address, so a plain [BP] takes the
    // next branch and gets a zero displacement byte.
    if (disp == 0 && r != 6) {
      out.add(uint8_t(reg_field | r));
    } else if (fits_signed_byte(disp)) {
      out.add(uint8_t(0x40 | reg_field | r));
      out.add(uint8_t(disp));
    } else {
      out.add(uint8_t(0x80 | reg_field | r));
      out.add_word(uint16_t(disp));
    }
  } else {
    out.add(uint8_t(0xC0 | reg_field | rm.number()));
  }
}

}  // namespace

void encode(Interp& in, uint8_t mnemonic, const Operand& op1, const Operand& op2) {
  const Form* form = find_form(mnemonic, op1.cls, op2.cls);
  if (form == nullptr) raise_error(kSyntaxError);
  const Operand* imm = op1.cls == cls::kImm ? &op1 : op2.cls == cls::kImm ? &op2 : nullptr;
  const bool errors = opt_value(in) & opt::errors;
  uint8_t opcode = form->opcode;
  const uint8_t flags = form->flags;
  int esc_reg = -1;

  if (mnemonic == mn::ESC) {
    // The six-bit number is split between opcode and reg field: 13 is binary 001 101, giving
    // opcode D9 and reg 5.
    opcode = uint8_t(0xD8 + ((op1.value >> 3) & 7));
    esc_reg = op1.value & 7;
  }
  if (mnemonic == mn::INT && !imm->is_string && imm->value == 3) {
    emit_byte(in, 0xCC);
    return;
  }
  // D0 and D1 shift by exactly one and carry no count byte, so another immediate count has no
  // encoding here.
  if ((opcode & 0xFE) == 0xD0 && op2.cls == cls::kImm && (op2.is_string || op2.value != 1))
    raise_error(kSyntaxError);
  if (imm != nullptr && imm->is_string) {
    if (mnemonic != mn::DB) raise_error(kTypeMismatch);
    // A string can be up to 255 bytes, more than Bytes holds, so it is emitted directly.
    for (int i = 0; i < imm->str_len; ++i) emit_byte(in, in.ws[imm->str_addr + i]);
    return;
  }
  if (mnemonic == mn::OPT) {
    set_opt_value(in, uint8_t(imm->value));
    return;
  }

  bool word_op = true;
  if (flags & form::kSized) {
    const OperandSize size = op1.size != OperandSize::None ? op1.size : op2.size;
    if (size == OperandSize::None) raise_error(kSizeNeeded);
    word_op = size == OperandSize::Word;
    opcode = word_op ? uint8_t(opcode | 1) : uint8_t(opcode & 0xFE);
  }
  bool short_imm = false;
  if ((flags & form::kSignExt) && word_op) {
    const uint16_t v = uint16_t(imm->value);
    // The short form fits if sign-extending the low byte gives the word back: FFFE does, 00C8
    // would become FFC8 and does not.
    if (v == uint16_t(int16_t(int8_t(v)))) {
      opcode |= 2;
      short_imm = true;
    }
  }

  Bytes out;
  const uint8_t placement = flags & (form::kReg1 | form::kReg2);
  if (flags & form::kModRM) {
    out.add(opcode);
    if (placement == form::kReg1)
      add_modrm(out, esc_reg >= 0 ? uint8_t(esc_reg) : op1.number(), op2);
    else if (placement == (form::kReg1 | form::kReg2))
      add_modrm(out, op2.number(), op1);
    else if (placement == form::kReg2)
      add_modrm(out, uint8_t(form->modrm >> 3), op1);
    else
      out.add(form->modrm);
  } else if (placement == form::kReg2) {
    out.add(uint8_t(opcode + op1.number()));
  } else if (placement == form::kReg1) {
    out.add(uint8_t(opcode + op2.number()));
  } else if (placement != form::kData) {
    out.add(opcode);
  }

  const int32_t value = imm != nullptr ? imm->value : 0;
  switch (flags & (form::kWord | form::kAbs | form::kImmediate)) {
    case form::kRel16: {
      // Distances count from the end of the instruction. A near jump to itself at 1000 hex has one
      // opcode byte buffered, so next is 1003 and the stored word is FFFD.
      const uint16_t next = uint16_t(location(in) + out.size + 2);
      out.add_word(uint16_t(uint32_t(value) - next));
      break;
    }
    case form::kRel8: {
      const uint16_t next = uint16_t(location(in) + out.size + 1);
      const int16_t disp = int16_t(uint16_t(uint32_t(value) - next));
      // With the errors bit clear the distance is just cut to a byte, so a pass with provisional
      // label values still emits the same length.
      if (!fits_signed_byte(disp) && errors) raise_error(kOutOfRange);
      out.add(uint8_t(disp));
      break;
    }
    case form::kWordImm:
      if (!word_op || short_imm)
        out.add(uint8_t(value));
      else
        out.add_word(uint16_t(value));
      break;
    case form::kByteImm: {
      const uint8_t high = uint8_t(value >> 8);
      // Bits 8 to 15 alone are tested: 200 and -1 pass, 300 has a high byte of 1 and is refused.
      if (high != 0 && high != 0xFF && errors) raise_error(kOutOfRange);
      out.add(uint8_t(value));
      break;
    }
    case form::kDirect:
      out.add_word(uint16_t((op1.cls == cls::kAddr ? op1 : op2).value));
      break;
    case form::kFar:
      // Offset first, then segment, so the value 12345678 hex is stored as 78 56 34 12.
      out.add_word(uint16_t(value));
      out.add_word(uint16_t(uint32_t(value) >> 16));
      break;
    default:
      break;
  }
  for (int i = 0; i < out.size; ++i) emit_byte(in, out.data[i]);
}

}  // namespace zrk
