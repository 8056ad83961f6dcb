/*
 * Prepares the workspace and then runs the bound program. start_up clears low cells, reads the
 * command tail, and derives HIMEM, the buffer segment and the stack pointer from the switch value.
 * start_program then checks the program, clears variables and enters the main loop, in that order.
 * State passes between the steps through cells in in.ws, so the clears must come before the writes
 * that follow them.
 */
#include "system/startup.h"

#include "core/error_trap.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/program.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "memory/variables.h"
#include "platform/pc.h"
#include "screen/vdu.h"
#include "statements/run.h"

namespace zrk {

namespace {

constexpr uint32_t kDefaultAtPercent = 0x0000090A;
constexpr uint8_t kDefaultOptFlags = 0x37;  // OPT 3
constexpr uint8_t kEscapePollStart = 20;
constexpr uint16_t kTailOffset = 0x80;       // in the program segment prefix
constexpr uint16_t kFirstFcbOffset = 0x5C;
constexpr uint16_t kSecondFcbOffset = 0x6C;
constexpr uint32_t kChannelBufferBytes = 1024;
constexpr uint32_t kBufferSegmentBelowEnd = 2304;
constexpr int kFkeyBytesCleared = 24;
constexpr uint32_t kStackMargin = 512;

// REPORT before the first error prints this line.
const uint8_t kNotice[] = "ZRK BASIC for Linux\r\n";

// Uses the 8086 far pointer layout: with at = &100 the offset goes to &100 and the segment to
// &102.
void set_far(Interp& in, uint16_t at, uint16_t segment, uint16_t offset) {
  in.set_word(at, offset);
  in.set_word(uint16_t(at + 2), segment);
}

void save_interrupt_vector(Interp& in, uint8_t vector, uint16_t at) {
  const FarPointer v = in.pc.vector(vector);
  set_far(in, at, v.segment, v.offset);
}

}  // namespace

// Each character read yields at most one written, so only the final CR needs the extra byte. For
// example "/32 FOO" gives "FOO" and 32, while "A /0 B" gives "A /B" and 0.
uint32_t copy_command_tail(const uint8_t* tail, int length, uint8_t* out) {
  int i = 0, o = 0;
  uint32_t switch_value = 0;
  while (i < length && tail[i] == ' ') ++i;
  while (i < length) {
    const uint8_t c = tail[i++];
    if (c != '/') {
      out[o++] = c;
      continue;
    }
    while (i < length && tail[i] == ' ') ++i;
    uint32_t n = 0;
    while (i < length && tail[i] >= '0' && tail[i] <= '9') {
      n = n * 10 + uint32_t(tail[i++] - '0');
      // The cap also keeps the next step within 32 bits, as 65535 * 10 + 9 is 655359.
      if (n > 0xFFFF) n = 0xFFFF;  // any large value means the default size
    }
    while (i < length && tail[i] == ' ') ++i;
    if (n == 0) out[o++] = '/';
    switch_value = n;
  }
  out[o] = kCR;
  return switch_value;
}

uint32_t workspace_bytes(uint32_t switch_value) {
  return switch_value >= 1 && switch_value <= 63 ? switch_value * 1024 : 0x10000;
}

void start_up(Interp& in) {
  in.set_dword(cell::at_percent, kDefaultAtPercent);
  // at_percent is already set at this point, so moving that cell or widening a cleared range could
  // wipe its default.
  for (uint16_t a = 0x02; a <= 0xFF; ++a) in.ws[a] = 0;
  in.ws[cell::opt_flags] = kDefaultOptFlags;
  set_report_message(in, kNotice);
  in.set_word(cell::error_msg_ptr, 0xFFFF);
  for (uint16_t a = cell::sys_flags; a <= 0x39F; ++a) in.ws[a] = 0;

  // These are the positions DOS uses in its EXEC parameter block: a word at 0, then three far
  // pointers of four bytes each.
  set_far(in, cell::exec_block + 2, seg::psp, kTailOffset);
  set_far(in, cell::exec_block + 6, seg::psp, kFirstFcbOffset);
  set_far(in, cell::exec_block + 10, seg::psp, kSecondFcbOffset);

  const uint8_t* psp = in.pc.memory() + linear(seg::psp, 0);
  int tail_length = psp[kTailOffset];
  // The count byte can hold up to 255. After the cap, text and CR take at most 128 of the 256
  // bytes requested for the accumulator.
  if (tail_length > kMaxTailLength) tail_length = kMaxTailLength;
  const uint32_t switch_value =
      copy_command_tail(psp + kTailOffset + 1, tail_length, in.ws.overwrite(cell::string_accumulator, 0x100));

  // The block always fits in the virtual PC's memory, so the request is
  // granted. A size too small for the bound program and the stack margin
  // counts as no switch.
  uint32_t size = workspace_bytes(switch_value);
  const uint16_t top = program_end(in.ws, cell::default_page);
  // With "/4" and a program ending at 3840, 3840 + 512 exceeds 4096, so the size becomes 65536. A
  // top of 0 bypasses the test.
  if (top != 0 && size < uint32_t(top) + kStackMargin) size = workspace_bytes(0);
  const uint32_t block_end = linear(seg::workspace, 0) + size + kChannelBufferBytes;
  // The result is a paragraph number, 1280 bytes (2304 - 1024) below the end of the workspace. For
  // 65536 bytes that is seg::workspace + &FB0.
  in.set_word(cell::buffer_segment, uint16_t((block_end - kBufferSegmentBelowEnd) / 16));

  in.ws[cell::escape_poll_count] = kEscapePollStart;
  for (int i = 0; i < kFkeyBytesCleared; ++i) in.ws[cell::fkey_area + i] = 0;
  set_far(in, cell::rdch_vector, rom::segment, rom::rdch);
  set_far(in, cell::wrch_vector, rom::segment, rom::wrch);
  set_far(in, cell::inkey_vector, rom::segment, rom::inkey);
  set_far(in, cell::cli_vector, rom::segment, rom::cli);
  // Both vectors are read before vdu_take_over_screen, so the saved values are those from before
  // that call.
  save_interrupt_vector(in, 0x1C, cell::saved_int1c);
  save_interrupt_vector(in, 0x1F, cell::saved_int1f);
  vdu_take_over_screen(in);

  in.set_word(cell::himem, uint16_t(size));  // 65536 is stored as 0
  in.set_word(cell::page, cell::default_page);
  // Reads back the 16-bit cell, so a full 64 KB workspace starts the stack pointer at 0.
  in.sp = in.word(cell::himem);
}

void start_program(Interp& in) {
  start_up(in);
  check_program(in);
  clear_variables(in);
  run_main_loop(in);
}

}  // namespace zrk
