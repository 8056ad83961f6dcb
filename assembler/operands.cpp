#include "assembler/operands.h"

#include "assembler/keyword_match.h"
#include "assembler/location.h"
#include "core/errors.h"
#include "core/interp.h"
#include "core/text.h"
#include "expr/arith.h"
#include "expr/eval.h"

namespace zrk {

namespace {

// Operand keywords in matching order; the index is the operand class for
// registers, memory forms and segment registers.
constexpr const char* kKeywords[] = {
    "AL", "CL", "DL", "BL", "AH", "CH", "DH", "BH",
    "AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI",
    "[BX+SI", "[BX+DI", "[BP+SI", "[BP+DI", "[SI", "[DI", "[BP", "[BX",
    "ES", "CS", "SS", "DS",
    "BYTEPTR", "WORDPTR",
};
constexpr int kBytePtr = 28;  // then WORDPTR
constexpr int kKeywordCount = int(sizeof kKeywords / sizeof kKeywords[0]);

int match_operand_keyword(Interp& in, int first, int last) {
  for (int k = first; k <= last; ++k)
    if (match_keyword_name(in, kKeywords[k])) return k;
  return -1;
}

int32_t eval_number(Interp& in) {
  const Value v = eval_expression(in);
  if (v.is_string()) raise_error(kTypeMismatch);
  return v.is_int() ? v.integer : to_integer(v);
}

// After a memory keyword: a "]" is passed; an expression that follows
// (usually "+4" or "-2") is added to the displacement. Spaces before the
// "]" or a sign are passed too, so "[BX +4]" reads as "[BX+4]".
void read_displacement(Interp& in, Operand& op) {
  uint16_t p = in.ptr;
  while (in.ws[p] == ' ') ++p;
  if (in.ws[p] == ']' || in.ws[p] == '+' || in.ws[p] == '-') in.ptr = p;
  if (in.ws[in.ptr] == ']') ++in.ptr;
  const uint8_t c = in.ws[in.ptr];
  if (c != '+' && c != '-' && is_keyword_delimiter(c)) return;
  op.value = int32_t(uint32_t(op.value) + uint32_t(eval_number(in)));  // wraps, as the CPU's sum does
}

// No keyword: a direct address, no operand, or an expression (an immediate,
// a string, or a displacement when a memory form follows it).
void read_plain(Interp& in, Operand& op) {
  const uint8_t c = in.ws[in.ptr];
  if (c == '[') {
    ++in.ptr;
    op.cls = cls::kAddr;
    op.value = int32_t(uint16_t(eval_number(in)));
    return;
  }
  if (is_statement_text_end(c)) return;
  const Value v = eval_expression(in);
  if (v.is_string()) {
    op.cls = cls::kImm;
    op.is_string = true;
    op.str_addr = v.str_addr;
    op.str_len = v.str_len;
    return;
  }
  const int32_t n = v.is_int() ? v.integer : to_integer(v);
  if (peek_char(in) == '[') {
    const int k = match_operand_keyword(in, cls::kMem0, cls::kMem);
    if (k < 0) raise_error(kSyntaxError);
    op.cls = uint8_t(k);
    op.value = n;
    read_displacement(in, op);
    return;
  }
  op.cls = cls::kImm;
  op.value = n;
}

// An operand; after a segment override or a size keyword (memory_only) it
// must be a memory form or a direct address, which another size keyword or
// override may precede.
void read_into(Interp& in, Operand& op, bool memory_only) {
  skip_operand_separators(in);
  const int k = match_operand_keyword(in, memory_only ? cls::kMem0 : 0, kKeywordCount - 1);
  if (k < 0) {
    read_plain(in, op);
  } else if (k <= cls::kMem) {
    op.cls = uint8_t(k);
    if (cls::is_mem(op.cls)) read_displacement(in, op);
  } else if (k >= kBytePtr) {
    op.size = k == kBytePtr ? OperandSize::Byte : OperandSize::Word;
    read_into(in, op, true);
  } else if (in.ws[in.ptr] == ':') {
    ++in.ptr;
    emit_byte(in, uint8_t(0x26 + 8 * (k - cls::kES)));
    read_into(in, op, true);
  } else if (memory_only) {
    raise_error(kSyntaxError);
  } else {
    op.cls = uint8_t(k);
  }
}

}  // namespace

Operand read_operand(Interp& in) {
  Operand op;
  read_into(in, op, false);
  return op;
}

}  // namespace zrk
