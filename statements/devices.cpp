/*
 * Carries out the statements that set the clock or drive channels, the screen and ports. Each
 * handler reads its arguments from the program text at in.ptr, left to right, and hands them to
 * the routine that does the work, narrowing numbers where the call takes fewer bits.
 */
#include "statements/devices.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "os/channel_functions.h"
#include "os/channels.h"
#include "os/clock.h"
#include "platform/pc.h"

namespace zrk {

namespace {

void expect_equals(Interp& in) {
  if (peek_char(in) != '=') raise_error(kMistake);
  ++in.ptr;
}

}  // namespace

Next statement_time(Interp& in) {
  // The $ must follow directly, as no spaces are skipped before this test.
  if (in.ws[in.ptr] == '$') {
    ++in.ptr;
    expect_equals(in);
    set_time_text(in, eval_string(in));
  } else {
    expect_equals(in);
    set_time(in, eval_integer(in));
  }
  return Next::Statement;
}

Next statement_ptr(Interp& in) {
  uint16_t channel = uint16_t(channel_argument(in));
  expect_equals(in);
  set_channel_ptr(in, channel, uint32_t(eval_integer(in)));
  return Next::Statement;
}

Next statement_close(Interp& in) {
  close_channel(in, uint16_t(channel_argument(in)));
  return Next::Statement;
}

Next statement_bput(Interp& in) {
  uint16_t channel = uint16_t(channel_argument(in));
  expect_comma(in);
  channel_write_byte(in, channel, uint8_t(eval_integer(in)));
  return Next::Statement;
}

Next statement_vdu(Interp& in) {
  for (;;) {
    int32_t v = eval_integer(in);
    write_char(in, uint8_t(v));
    uint8_t c = peek_char(in);
    // A semicolon sends the value as two bytes, low first: VDU 258; writes 2 and then 1. Otherwise
    // only the low byte goes out.
    if (c == ';') {
      write_char(in, uint8_t(v >> 8));
      ++in.ptr;
    } else if (c == ',') {
      ++in.ptr;
    }
    // Tested after the separator, so a trailing comma or semicolon may end the list.
    if (at_statement_end(peek_char(in))) return Next::Statement;
  }
}

Next statement_cls(Interp& in) {
  write_char(in, 12);
  in.ws[cell::count] = 0;
  return Next::Statement;
}

Next statement_put(Interp& in) {
  int32_t port = eval_integer(in);
  expect_comma(in);
  in.pc.out8(uint16_t(port), uint8_t(eval_integer(in)));
  return Next::Statement;
}

}  // namespace zrk
