#include "statements/run.h"

#include "core/error_trap.h"
#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "memory/variables.h"
#include "os/clock.h"
#include "platform/pc.h"
#include "platform/unwind.h"

namespace zrk {

namespace {

// Thrown by run_program: unwinds every nested loop to the outermost one,
// which continues with the line at in.ptr.
struct RestartRun : Unwind {};

// The DATA token of the first line that begins with DATA, else the last
// byte before the end marker.
uint16_t first_data_position(Interp& in) {
  uint32_t p = in.word(cell::page);
  while (p + 3 < 0x10000 && in.ws[p] != 0) {
    if (in.ws[p + 3] == tok::kData) return uint16_t(p + 3);
    p += in.ws[p];
  }
  return uint16_t(p - 1);
}

}  // namespace

void run_program(Interp& in) {
  in.sp = in.word(cell::himem);
  uint32_t t = uint32_t(read_time(in));
  while ((t & 0xFFFF) == 0) {
    in.pc.clock.sleep_ms(10);  // a clock that stands still (tests) moves on
    t = uint32_t(read_time(in));
  }
  in.set_word(cell::rnd_seed, uint16_t(t));
  in.ws[cell::rnd_seed + 4] = uint8_t(t);
  clear_variables(in);
  in.set_word(cell::error_handler_ptr, 0);
  in.set_word(cell::error_stack_mark, 0);
  in.set_word(cell::data_ptr, first_data_position(in));
  in.ptr = in.word(cell::page);
  throw RestartRun{};
}

namespace {

enum class Entry { Run, Line, Statement, Untrapped };

[[noreturn]] void outermost_loop(Interp& in, Entry entry) {
  for (;;) {
    try {
      switch (entry) {
        case Entry::Run: run_program(in);
        case Entry::Untrapped: untrapped_error(in);
        case Entry::Line: statement_loop_at_line(in); break;
        case Entry::Statement: statement_loop(in); break;
      }
      // Only a function return reaches here, and outside a function that
      // has already raised "No FN".
      raise_error(kNoFn);
    } catch (const RestartRun&) {
      entry = Entry::Line;
    } catch (const BasicError& e) {
      entry = take_error(in, e) ? Entry::Statement : Entry::Untrapped;
    }
  }
}

}  // namespace

void run_main_loop(Interp& in) { outermost_loop(in, Entry::Run); }

void run_immediate_line(Interp& in, uint16_t text) {
  in.ptr = text;
  outermost_loop(in, Entry::Statement);
}

}  // namespace zrk
