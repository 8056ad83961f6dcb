/*
 * Lets a program call machine code or the interpreter's built-in routines. CALL first fills a
 * parameter block with its variables, USR takes just an address, and both go through
 * run_machine_code. That sets up the registers, chooses between a far call and a built-in routine
 * by the address, and joins DX and AX into the result, which CALL ignores.
 */
#include "statements/machine_code.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/text.h"
#include "core/vectors.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "os/commands.h"
#include "platform/cpu.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "screen/char_defs.h"
#include "screen/text_screen.h"

namespace zrk {

namespace {

// Three bytes for each variable and one for the count fill exactly 256 bytes: 1 + 3 * 85.
constexpr int kMaxCallParameters = 85;

constexpr uint16_t kEntryRead = 0xFFE0;
constexpr uint16_t kEntryWriteNewlineCr = 0xFFE3;
constexpr uint16_t kEntryNewline = 0xFFE7;
constexpr uint16_t kEntryWrite = 0xFFEE;
constexpr uint16_t kEntryCharDefinition = 0xFFF1;
constexpr uint16_t kEntryScreenChar = 0xFFF4;
constexpr uint16_t kEntryCommand = 0xFFF7;
constexpr uint16_t kEntryArea = 0xFF00;

constexpr uint8_t kLF = 0x0A, kCR = 0x0D;

// The block X% and Y% name: X% + 256 * Y% of their low bytes.
uint16_t block_address(const Interp& in) {
  // Only the low bytes count: X% = &34 and Y% = &12 give &1234.
  return uint16_t(in.ws[cell::resident_int('X')] | in.ws[cell::resident_int('Y')] << 8);
}

// &FFF1: the eight rows of the character whose code is the block's first
// byte go to the next eight bytes.
void copy_char_definition(Interp& in, uint16_t block) {
  // All rows are fetched before the block is written, and the code byte itself is left as it was.
  uint8_t rows[8];
  read_char_definition(in, in.ws[block], rows);
  for (int i = 0; i < 8; ++i) in.ws[block + 1 + i] = rows[i];
}

// The interpreter's own routines at &FF00-&FFFF, on the entry registers.
void run_entry_point(Interp& in, uint16_t address, Registers& r) {
  const uint8_t a = uint8_t(r.ax);
  switch (address) {
    case kEntryRead:
      call_vector(in, cell::rdch_vector, r);
      break;
    case kEntryWriteNewlineCr:
      // A CR is preceded by a LF; any other character goes out unchanged.
      if (a == kCR) write_char(in, kLF);
      write_char(in, a);
      break;
    case kEntryNewline:
      write_char(in, kLF);
      write_char(in, kCR);
      break;
    case kEntryWrite:
      write_char(in, a);
      break;
    case kEntryCharDefinition:
      copy_char_definition(in, block_address(in));
      break;
    case kEntryScreenChar: {
      const CellContents cell_at = read_char_at_cursor(in);
      // The character lands in AH and the attribute in AL, so USR sees both in the low word of its
      // result.
      r.ax = uint16_t(cell_at.character << 8 | cell_at.attribute);
      break;
    }
    case kEntryCommand:
      command_line(in, block_address(in));
      break;
    default:
      break;  // no routine behind the other addresses
  }
}

}  // namespace

int32_t run_machine_code(Interp& in, uint16_t address) {
  Registers r = machine_code_registers(in);
  if (address >= kEntryArea) {
    // DX forms the high word of the result, so a routine that leaves it alone returns the low
    // bytes of Y% and X% there.
    r.set_dl(in.ws[cell::resident_int('X')]);
    r.set_dh(in.ws[cell::resident_int('Y')]);
    run_entry_point(in, address, r);
  } else {
    r.si = address;
    in.pc.cpu.call_far(seg::workspace, address, r);
  }
  // Joined as unsigned and then converted, so DX = &FFFF with AX = &FFFF gives -1.
  return int32_t(uint32_t(r.dx) << 16 | r.ax);
}

Next statement_call(Interp& in) {
  uint16_t address = uint16_t(eval_integer(in));
  int count = 0;
  uint16_t entry = uint16_t(cell::call_block + 1);
  while (peek_char(in) == ',') {
    ++in.ptr;
    skip_spaces(in);
    VarRef v = find_or_create(in);
    // Tested before the entry is written, so an 86th variable raises the error without running
    // past the block.
    if (count == kMaxCallParameters) raise_error(kArguments);
    in.ws[entry] = v.type;
    in.set_word(uint16_t(entry + 1), v.addr);
    entry = uint16_t(entry + 3);
    ++count;
  }
  // Written even when no variables follow, so the code finds a count of 0 and not that of an
  // earlier CALL.
  in.ws[cell::call_block] = uint8_t(count);
  run_machine_code(in, address);
  return Next::Statement;
}

Value function_usr(Interp& in) {
  return Value::of_int(run_machine_code(in, uint16_t(eval_factor_integer(in))));
}

}  // namespace zrk
