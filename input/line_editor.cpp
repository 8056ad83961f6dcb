#include "input/line_editor.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "input/keys.h"
#include "os/dos_errors.h"

namespace zrk {

// A plain line: characters are appended, Backspace and Delete remove the
// last one, other control codes act on the screen; no cursor editing.
void read_input_line(Interp& in) {
  uint16_t line = cell::input_buffer;
  uint16_t length = 0;
  in.ws[line] = kCR;
  for (;;) {
    uint8_t c = read_char(in);
    bool escape = in.ws[cell::sys_flags] & cell::flag_escape_pending;
    if (c == kCR) break;
    if (escape) {
      write_char(in, kCR);
      write_char(in, 10);
      check_critical_and_escape(in);  // clears the flag and raises "Escape"
    }
    if (c == 8 || c == 127) {
      if (length > 0) {
        --length;
        in.ws[uint16_t(line + length)] = kCR;
        write_char(in, 8);
        write_char(in, ' ');
        write_char(in, 8);
      }
    } else if (c < 32) {
      write_char(in, c);
    } else if (length < 255) {
      in.ws[uint16_t(line + length)] = c;
      ++length;
      in.ws[uint16_t(line + length)] = kCR;
      write_char(in, c);
    } else {
      write_char(in, 7);
    }
  }
  write_char(in, kCR);
  write_char(in, 10);
  in.set_word(cell::capture_ptr, cell::input_buffer);
}

}  // namespace zrk
