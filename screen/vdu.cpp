/*
 * Turns a stream of bytes into screen actions. vdu_write keeps its place between calls in the
 * workspace: while parameters are pending a byte goes to the queue, and the last one runs the
 * stored code; otherwise a byte is printable, starts a sequence or runs at once. run_code and
 * printable apply the printer echo and the disabled state, then execute and display choose between
 * the text and the graphics cursor.
 */
#include "screen/vdu.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "screen/char_defs.h"
#include "screen/colours.h"
#include "screen/graphics_hooks.h"
#include "screen/modes.h"
#include "screen/text_screen.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

// Parameter bytes each control code 0-31 takes.
constexpr uint8_t kParameterCount[32] = {
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 5, 0, 0, 1, 9, 8, 5, 0, 1, 4, 4, 0, 2,
};

bool graphics_class(Interp& in) { return in.ws[vdu::mode_class] >= 2; }
bool text_at_graphics_cursor(Interp& in) { return in.flags() & cell::flag_vdu5; }

void set_flag(Interp& in, uint8_t bit, bool on) {
  auto f = in.ws[cell::sys_flags];
  f = on ? uint8_t(f | bit) : uint8_t(f & ~bit);
}

void printer_echo(Interp& in, uint8_t c) {
  if (!(in.flags() & cell::flag_printer)) return;
  in.pc.dos.write(4, &c, 1);  // handle 4: the printer
}

uint8_t param(Interp& in, int count, int n) { return in.ws[vdu::param(count, n)]; }
// n counts bytes, not words, so successive words lie at n, n + 2 and so on.
int16_t param_word(Interp& in, int count, int n) {
  return int16_t(in.word(vdu::param(count, n)));
}

// A displayed character at whichever cursor is in use.
void display(Interp& in, uint8_t c) {
  in.pc.transcript.displayed(c);
  if (text_at_graphics_cursor(in))
    graphics(in).text_char(in, c);
  else
    text_put_char(in, c);
}

void execute(Interp& in, uint8_t c) {
  const bool gtext = text_at_graphics_cursor(in);
  switch (c) {
    case 1: printer_echo(in, param(in, 1, 0)); break;
    case 2: set_flag(in, cell::flag_printer, true); break;
    case 3: set_flag(in, cell::flag_printer, false); break;
    case 4: set_flag(in, cell::flag_vdu5, false); break;
    case 5:
      if (graphics_class(in)) set_flag(in, cell::flag_vdu5, true);
      break;
    case 6: set_flag(in, cell::flag_vdu_disabled, false); break;
    case 7: in.pc.video_bios.teletype(7, 0); break;
    case 8: gtext ? graphics(in).text_control(in, c) : text_back(in); break;
    case 9: gtext ? graphics(in).text_control(in, c) : text_forward(in); break;
    case 10:
      in.pc.transcript.line_feed();
      gtext ? graphics(in).text_control(in, c) : text_down(in);
      break;
    case 11: gtext ? graphics(in).text_control(in, c) : text_up(in); break;
    case 12: text_clear(in); break;
    case 13: gtext ? graphics(in).text_control(in, c) : text_return(in); break;
    case 14: paged_mode_on(in); break;
    case 15: paged_mode_off(in); break;
    case 16: graphics(in).clear(in); break;
    case 17: text_colour(in, param(in, 1, 0)); break;
    case 18: graphics(in).gcol(in, param(in, 2, 0), param(in, 2, 1)); break;
    case 19:
      set_palette(in, param(in, 5, 0), param(in, 5, 1), param(in, 5, 2), param(in, 5, 3),
                  param(in, 5, 4));
      break;
    case 20: default_colours(in, in.ws[vdu::mode_class]); break;
    case 21: set_flag(in, cell::flag_vdu_disabled, true); break;
    case 22: select_mode(in, param(in, 1, 0)); break;
    // The nine parameters fill &33E to &346: one byte passed by value, then eight in a row passed
    // by address.
    case 23: define_character(in, param(in, 9, 0), in.ws.data() + vdu::param(9, 1)); break;
    case 24:
      graphics(in).window(in, param_word(in, 8, 0), param_word(in, 8, 2), param_word(in, 8, 4),
                          param_word(in, 8, 6));
      break;
    case 25:
      // The first parameter is a single byte, so the two words after it start at the odd offsets 1
      // and 3.
      if (graphics_class(in))
        graphics(in).plot(in, param(in, 5, 0), param_word(in, 5, 1), param_word(in, 5, 3));
      break;
    case 26:
      graphics(in).default_state(in);
      text_default_window(in);
      // Homing reads the window's left and top, so the window is reset first.
      text_home(in);
      break;
    // The parameter goes straight to display, so 127 or a code below 32 is shown as a character
    // and not obeyed.
    case 27: display(in, param(in, 1, 0)); break;
    case 28: text_window(in, param(in, 4, 0), param(in, 4, 1), param(in, 4, 2), param(in, 4, 3)); break;
    case 29: graphics(in).origin(in, param_word(in, 4, 0), param_word(in, 4, 2)); break;
    case 30: gtext ? graphics(in).text_control(in, c) : text_home(in); break;
    case 31: text_move(in, param(in, 2, 0), param(in, 2, 1)); break;
    default: break;
  }
}

// A control code whose parameters are all in: the disabled state lets only
// 1 and 6 through, and echoes 8-13 to the printer.
void run_code(Interp& in, uint8_t c) {
  if (c >= 8 && c <= 13) printer_echo(in, c);
  // Parameters are gathered even in the disabled state, so those of an ignored code are not taken
  // for new codes.
  if ((in.flags() & cell::flag_vdu_disabled) && c != 1 && c != 6) return;
  execute(in, c);
}

void printable(Interp& in, uint8_t c) {
  printer_echo(in, c);
  if (in.flags() & cell::flag_vdu_disabled) return;
  if (c == 127) {
    text_at_graphics_cursor(in) ? graphics(in).text_control(in, c) : text_delete(in);
    return;
  }
  display(in, c);
}

}  // namespace

void vdu_write(Interp& in, uint8_t c) {
  auto pending = in.ws[vdu::pending];
  if (pending != 0) {
    // Parameters are packed against the end of the queue, where param looks for them: for VDU 31,
    // pending is 2 and then 1, so x goes to &345 and y to &346.
    in.ws[vdu::queue_end - pending] = c;
    // pending reaches 0 before the code runs, so an error raised by it, such as a refused mode,
    // leaves no sequence open.
    if (--pending == 0) run_code(in, in.ws[vdu::code]);
    return;
  }
  if (c >= 32) {
    printable(in, c);
    return;
  }
  if (kParameterCount[c] != 0) {
    in.ws[vdu::code] = c;
    pending = kParameterCount[c];
    return;
  }
  run_code(in, c);
}

void vdu_take_over_screen(Interp& in) { init_for_current_mode(in); }

// Clearing the count is enough: the next byte is taken as a fresh one, and a new sequence
// overwrites the old parameters.
void vdu_abandon_sequence(Interp& in) { in.ws[vdu::pending] = 0; }

}  // namespace zrk
