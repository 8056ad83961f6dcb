// Reading one assembler operand: a register, a memory form with its
// displacement, a segment register (or a segment override, emitted at
// once), a direct address, an immediate value or a string.
#pragma once
#include <cstdint>
#include "assembler/forms.h"

namespace zrk {

struct Interp;

enum class OperandSize : uint8_t { None, Byte, Word };

struct Operand {
  uint8_t cls = cls::kNone;
  OperandSize size = OperandSize::None;  // from BYTE PTR / WORD PTR
  int32_t value = 0;       // memory: displacement; immediate: value; direct: address
  bool is_string = false;  // an immediate that is a string (DB only)
  uint16_t str_addr = 0;
  uint8_t str_len = 0;

  // The register number (8-bit, 16-bit or segment), or the r/m field of a
  // memory form.
  uint8_t number() const { return cls < cls::kES ? uint8_t(cls & 7) : uint8_t(cls - cls::kES); }
};

// Reads an operand at in.ptr (spaces, commas and "]" first skipped); no
// operand at a statement end. Expressions are evaluated by the evaluator.
Operand read_operand(Interp& in);

}  // namespace zrk
