/*
 * Changes the screen mode and then resets the state that depends on it. select_mode maps the
 * language's number to a BIOS mode, sets it and probes its video memory; init_for_current_mode
 * then works only from what the BIOS reports. A refused mode raises an error before that second
 * step, so the workspace cells still describe the earlier mode.
 */
#include "screen/modes.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "screen/char_defs.h"
#include "screen/colours.h"
#include "screen/graphics_hooks.h"
#include "screen/text_screen.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

// Mode numbers 0-18 to BIOS modes; -1 refused.
constexpr int kBiosMode[19] = {
    0x06, 0x04, 0x04, 0x03, 0x05, 0x05, 0x01, 0x07, 0x0E, 0x0D,
    0x0D, 0x03, 0x0D, 0x0D, 0x01, 0x0F, 0x10, -1,   0x12,
};

uint32_t video_segment_base(uint8_t bios_mode, uint8_t columns) {
  if (bios_mode > 7) return 0xA0000;
  if (bios_mode < 7) return 0xB8000;
  return columns == 40 ? 0xB8000 : 0xB0000;
}

// Inverts the first byte of the mode's video memory and reads it back.
bool video_memory_responds(PC& pc, uint8_t bios_mode) {
  const uint32_t a = video_segment_base(bios_mode, pc.video_bios.columns());
  const uint8_t old = pc.read8(a);
  pc.write8(a, uint8_t(~old));
  // The cast matters: ~old is an int, and uncast it would never equal the byte read back.
  const bool ok = pc.read8(a) == uint8_t(~old);
  pc.write8(a, old);
  return ok;
}

}  // namespace

uint8_t mode_class_of(uint8_t m, uint8_t columns) {
  // The low bit of the class ends up as 1 for 80 columns and 0 for fewer: BIOS mode 4 with 40
  // columns gives 2, then 3, then 2, while mode 6 with 80 columns gives 3.
  const int t = m == 7 ? 0 : m >= 9 ? m - 9 : m / 2;
  int c = t | 1;
  if (columns < 80) --c;
  return uint8_t(c);
}

int bios_mode_for(uint8_t n) { return n < 19 ? kBiosMode[n] : -1; }

void select_mode(Interp& in, uint8_t n) {
  VideoBios& bios = in.pc.video_bios;
  const uint8_t previous = bios.current_mode();
  n &= 127;
  if (n != 16 && n != 18) {
    if (n >= 16) raise_error(kBadMode);
    // Moves 0-7 to the EGA half of kBiosMode: 0 becomes 8, which is BIOS mode 0x0E.
    if (in.flags() & cell::flag_ega) n |= 8;
  }
  if (n >= 8 && !bios.ega_present()) raise_error(kBadMode);
  const int b = bios_mode_for(n);
  if (b < 0) raise_error(kBadMode);
  if (!bios.set_mode(uint8_t(b)) || bios.current_mode() != b) raise_error(kBadMode);
  if (!video_memory_responds(in.pc, uint8_t(b))) {
    bios.set_mode(previous);
    raise_error(kBadMode);
  }
  init_for_current_mode(in);
}

void init_for_current_mode(Interp& in) {
  VideoBios& bios = in.pc.video_bios;
  const uint8_t m = bios.current_mode();
  in.ws[cell::display_page] = bios.active_page();
  const uint8_t mc = mode_class_of(m, bios.columns());
  // Stored before the calls below, since the colour code reads the class from this cell.
  in.ws[vdu::mode_class] = mc;
  // Passing 0 keeps the palette step out of modes 0x06 and 0x0F, whose own classes, 3 and 7, would
  // change it.
  default_colours(in, (m == 0x06 || m == 0x0F) ? 0 : mc);
  set_cursor_shape(in);
  paged_mode_off(in);
  in.ws[cell::sys_flags] &= uint8_t(~cell::flag_vdu5);
  graphics(in).default_state(in);
  text_default_window(in);
}

}  // namespace zrk
