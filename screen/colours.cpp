/*
 * Turns logical colours into what the current mode's hardware takes, steered by the mode class in
 * the workspace: 0 and 1 are text, 2 is CGA four-colour, and from 4 up the palette registers are
 * loaded from kColourTable. The class must therefore be stored before text_colour or set_palette
 * runs.
 */
#include "screen/colours.h"

#include "core/interp.h"
#include "platform/pc.h"
#include "screen/graphics_hooks.h"
#include "screen/vdu_cells.h"

namespace zrk {

const uint8_t kColourTable[17] = {
    0x00, 0x04, 0x02, 0x06, 0x01, 0x05, 0x03, 0x07,
    0x38, 0x3C, 0x3A, 0x3E, 0x39, 0x3D, 0x3B, 0x3F, 0x00,
};

namespace {

// CGA four-colour numbering: 1 and 2 exchanged.
uint8_t cga4(uint8_t v) {
  v &= 3;
  return (v == 1 || v == 2) ? uint8_t(v ^ 3) : v;
}

// The low four bits of the EGA value serve as the attribute colour: 9 gives 0x3C, then 12.
uint8_t table_text_colour(uint8_t v) { return kColourTable[v & 15] & 15; }

}  // namespace

uint8_t mode_colour(uint8_t mode_class, uint8_t logical) {
  if (mode_class <= 1) return table_text_colour(logical);
  if (mode_class == 2) return cga4(logical);
  return logical;
}

void text_colour(Interp& in, uint8_t c) {
  const uint8_t v = mode_colour(in.ws[vdu::mode_class], c & 15);
  // In a text class with attribute 0x07, c = 0x81 sets only the background bits, giving 0x47; c =
  // 0x11 then replaces the foreground with 4 and moves bit 4 up to bit 7, giving 0xC4.
  auto attr = in.ws[vdu::text_attr];
  if (c & 0x80)
    attr = uint8_t((attr & 0x8F) | (v & 7) << 4);
  else
    attr = uint8_t((attr & 0x70) | v | ((c & 0x10) << 3));
}

void set_palette(Interp& in, uint8_t l, uint8_t p, uint8_t r, uint8_t g, uint8_t b) {
  VideoBios& bios = in.pc.video_bios;
  const uint8_t mc = in.ws[vdu::mode_class];
  if (l == 255) {
    if (bios.ega_present())
      bios.set_palette_register(0x11, p);
    else
      bios.set_colour(0, p);
    return;
  }
  // From 128 up, p goes to the register as it is, without kColourTable; p = 255 selects the r, g,
  // b values instead.
  if (l >= 128) {
    const uint8_t reg = mc >= 3 ? uint8_t(l & 127) : mode_colour(mc, l);
    if (p == 255)
      bios.set_dac_register(reg, r, g, b);
    else
      bios.set_palette_register(reg, p);
    return;
  }
  switch (mc) {
    case 0:
    case 1: return;
    case 2:
      if ((l & 3) == 0)
        bios.set_colour(0, table_text_colour(p));
      else
        bios.set_colour(1, (p & 4) ? 1 : 0);
      return;
    case 3:
      if (l & 1) bios.set_colour(0, table_text_colour(p));
      return;
    default: bios.set_palette_register(l, kColourTable[p & 15]); return;
  }
}

void default_colours(Interp& in, uint8_t p) {
  graphics(in).gcol(in, 0, 7);
  graphics(in).gcol(in, 0, 128);
  in.ws[vdu::text_attr] = 7;
  VideoBios& bios = in.pc.video_bios;
  // Classes 0 and 1 match no branch, so their palette is left alone.
  if (p >= 4) {
    bios.set_all_palette(kColourTable);
  } else if (p == 2) {
    bios.set_colour(0, 0);
    bios.set_colour(1, 1);
  } else if (p == 3) {
    bios.set_colour(0, 7);
  }
}

}  // namespace zrk
