/*
 * Acts on a definition by its code: 0 writes a display controller register, 1 shows or hides the
 * cursor, and 128 up stores a shape in the workspace. Storing a shape also points INT 1Fh at that
 * area, and read_char_definition goes through the same vector, so it follows whichever table is
 * installed.
 */
#include "screen/char_defs.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "screen/font.h"

namespace zrk {

namespace {

uint32_t int1f_table(const PC& pc) {
  const FarPointer v = pc.vector(0x1F);
  return linear(v.segment, v.offset);
}

bool mono_80(const VideoBios& bios) { return bios.current_mode() == 0x07 && bios.columns() >= 80; }

}  // namespace

void set_cursor_shape(Interp& in) {
  VideoBios& bios = in.pc.video_bios;
  if (bios.current_mode() == 0x0F) return;
  uint8_t start = 6, end = 7;
  if (mono_80(bios)) start = 11, end = 12;
  if (in.flags() & cell::flag_overwrite) start = 0;
  bios.set_cursor_shape(start, end);
}

void define_character(Interp& in, uint8_t c, const uint8_t* b) {
  if (c == 0) {
    const uint16_t index_port = mono_80(in.pc.video_bios) ? 0x3B4 : 0x3D0;
    in.pc.out8(index_port, b[0]);
    in.pc.out8(uint16_t(index_port + 1), b[1]);
    return;
  }
  if (c == 1) {
    // With bit 0 clear the start row (15) lies past the end row (7), which hides the cursor.
    if (b[0] & 1)
      set_cursor_shape(in);
    else
      in.pc.video_bios.set_cursor_shape(15, 7);
    return;
  }
  if (c < 128) return;
  // Eight bytes a shape: code 130 goes 16 bytes into the area.
  const uint16_t at = uint16_t(cell::udg_area + (c - 128) * 8);
  for (int i = 0; i < 8; ++i) in.ws[at + i] = b[i];
  in.pc.set_vector(0x1F, FarPointer{cell::udg_area, seg::workspace});
}

void read_char_definition(Interp& in, uint8_t c, uint8_t out[8]) {
  if (c < 128) {
    const uint8_t* g = font_glyph(c);
    for (int i = 0; i < 8; ++i) out[i] = g[i];
    return;
  }
  const uint32_t base = int1f_table(in.pc) + uint32_t(c - 128) * 8;
  // Masked per byte, so a table near the top of the 1 MB space wraps to address 0.
  for (int i = 0; i < 8; ++i) out[i] = in.pc.memory()[(base + i) & 0xFFFFF];
}

}  // namespace zrk
