/*
 * Models the display adapter: a mode table, memory planes with their latches, port registers, and
 * the path from stored bytes to RGB pixels. set_mode() picks a table entry, and mode_ then decides
 * how offsets, colours and fonts are worked out. Bytes written through write_plane() pass the
 * logic and masks held in gc_ and seq_, using latches that read_plane() filled beforehand;
 * set_planar_pixel() skips all of that. Outside mode 07h, render() gets its colours from
 * index_rgb(), which applies the CGA colour state or the palette and DAC.
 */
#include "platform/video.h"

#include <cstring>

#include "platform/font_cp437.h"
#include "platform/pc.h"

namespace zrk {

namespace {

using L = VideoLayout;

// Offsets are built from these numbers, so a row must be consistent in itself: width is 8 x
// columns, height is rows x char_height, and for planar modes pages x page_size fits a 64 KB plane
// (8 x 2000h for 0Dh, 1 x A000h for 12h).
constexpr VideoMode kModes[] = {
    // number layout columns rows width height char pages base page_size bpr mono
    {0x00, L::Text, 40, 25, 320, 400, 16, 8, 0xB8000, 0x0800, 0, true},
    {0x01, L::Text, 40, 25, 320, 400, 16, 8, 0xB8000, 0x0800, 0, false},
    {0x02, L::Text, 80, 25, 640, 400, 16, 8, 0xB8000, 0x1000, 0, true},
    {0x03, L::Text, 80, 25, 640, 400, 16, 8, 0xB8000, 0x1000, 0, false},
    {0x04, L::Cga2, 40, 25, 320, 200, 8, 1, 0xB8000, 0x4000, 80, false},
    {0x05, L::Cga2, 40, 25, 320, 200, 8, 1, 0xB8000, 0x4000, 80, false},
    {0x06, L::Cga1, 80, 25, 640, 200, 8, 1, 0xB8000, 0x4000, 80, true},
    {0x07, L::Text, 80, 25, 640, 350, 14, 8, 0xB0000, 0x1000, 0, true},
    {0x0D, L::Planar, 40, 25, 320, 200, 8, 8, 0xA0000, 0x2000, 40, false},
    {0x0E, L::Planar, 80, 25, 640, 200, 8, 4, 0xA0000, 0x4000, 80, false},
    {0x0F, L::Planar, 80, 25, 640, 350, 14, 2, 0xA0000, 0x8000, 80, true},
    {0x10, L::Planar, 80, 25, 640, 350, 14, 2, 0xA0000, 0x8000, 80, false},
    {0x12, L::Planar, 80, 30, 640, 480, 16, 1, 0xA0000, 0xA000, 80, false},
};

// Default attribute palettes.
constexpr uint8_t kPalette16[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr uint8_t kPaletteMono[16] = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                      0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};

// 0xRRGGBB of the 16 CGA colours (IRGB, 6 brown).
constexpr uint32_t kCgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Multiplying before dividing keeps the ends and the EGA levels exact: 63 becomes 255, 42 becomes
// AAh and 21 becomes 55h.
uint8_t six_to_eight(uint8_t v) { return uint8_t((v & 0x3F) * 255 / 63); }

uint8_t rotate_right(uint8_t v, int n) {
  n &= 7;
  return n ? uint8_t(v >> n | v << (8 - n)) : v;
}

}  // namespace

const VideoMode* find_video_mode(uint8_t number) {
  for (const VideoMode& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

Video::Video(PC& pc) : pc_(pc), mode_(find_video_mode(0x03)) {
  std::memset(planes_, 0, sizeof planes_);
  // A palette register holds a 6-bit EGA colour that is used directly as a DAC index, so the first
  // 64 entries are loaded with those colours. Each shift keeps the top six bits of a channel: AAh
  // becomes 42.
  for (int i = 0; i < 64; ++i) {
    uint32_t rgb = ega_rgb(uint8_t(i));
    set_dac(i, uint8_t((rgb >> 18) & 0x3F), uint8_t((rgb >> 10) & 0x3F), uint8_t((rgb >> 2) & 0x3F));
  }
  std::memcpy(palette_, kPalette16, 16);
  seq_[kMapMask] = 0x0F;
  gc_[kColourDontCare] = 0x0F;
  gc_[kBitMask] = 0xFF;
}

bool Video::set_mode(uint8_t number, bool keep_memory) {
  const VideoMode* m = find_video_mode(number);
  if (!m) return false;
  mode_ = m;
  std::memset(seq_, 0, sizeof seq_);
  std::memset(gc_, 0, sizeof gc_);
  seq_[kMapMask] = 0x0F;
  gc_[kColourDontCare] = 0x0F;
  gc_[kBitMask] = 0xFF;
  std::memset(latch_, 0, sizeof latch_);
  std::memcpy(palette_, m->mono && m->layout == L::Planar ? kPaletteMono : kPalette16, 16);
  overscan_ = 0;
  blink_ = true;
  cga_palette_ = 1;
  cga_colour_ = m->layout == L::Cga1 ? 0x0F : 0x00;
  crtc_[0x0C] = crtc_[0x0D] = 0;
  // Two lines near the foot of the cell: 13-14 of 16, 11-12 of 14, 6-7 of 8. VideoBios::set_mode()
  // puts its own shape over these afterwards.
  crtc_[0x0A] = m->char_height > 8 ? uint8_t(m->char_height - 3) : 6;
  crtc_[0x0B] = m->char_height > 8 ? uint8_t(m->char_height - 2) : 7;
  if (!keep_memory) {
    if (m->layout == L::Planar) {
      std::memset(planes_, 0, sizeof planes_);
    } else if (m->layout == L::Text) {
      const MemoryView video = pc_.video_memory();
      // A blank with attribute 07h in each cell of the 32 KB. Zeroed attributes would also hide
      // the cursor outside mode 07h, since render() colours it from the cell's attribute.
      for (uint32_t a = m->base; a < m->base + 0x8000; a += 2) video.set_word(a, 0x0720);
    } else {
      std::memset(pc_.video_memory().bytes(m->base, 0x8000), 0, 0x8000);
    }
  }
  return true;
}

// Bits 3-4 of the data rotate register pick the operation between the data and plane p's latch.
// The latch holds whatever the last read_plane() fetched, so a caller that wants to merge with
// memory must read the same offset before it writes.
uint8_t Video::combine(int p, uint8_t data) const {
  switch ((gc_[kDataRotate] >> 3) & 3) {
    case 1: return data & latch_[p];
    case 2: return data | latch_[p];
    case 3: return data ^ latch_[p];
    default: return data;
  }
}

uint8_t Video::read_plane(uint32_t offset) {
  offset &= kPlaneSize - 1;
  for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
  if (gc_[kGcMode] & 0x08) {
    // Read mode 1 compares colours instead of returning a plane: a result bit stays 1 where the
    // pixel matches the compare value in each plane whose don't-care bit is set. With compare 5
    // and all four bits set, only pixels of index 5 give 1; with no bits set the result is FFh.
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
      if (!(gc_[kColourDontCare] & (1 << p))) continue;
      uint8_t want = (gc_[kColourCompare] >> p) & 1 ? 0xFF : 0x00;
      result &= uint8_t(~(latch_[p] ^ want));
    }
    return result;
  }
  return latch_[gc_[kReadMapSelect] & 3];
}

void Video::write_plane(uint32_t offset, uint8_t value) {
  offset &= kPlaneSize - 1;
  const uint8_t mask = gc_[kBitMask];
  const int write_mode = gc_[kGcMode] & 3;
  const uint8_t rotated = rotate_right(value, gc_[kDataRotate] & 7);
  for (int p = 0; p < 4; ++p) {
    if (!(seq_[kMapMask] & (1 << p))) continue;
    const uint8_t set_reset = (gc_[kSetReset] >> p) & 1 ? 0xFF : 0x00;
    uint8_t result;
    switch (write_mode) {
      case 0: {
        uint8_t data = (gc_[kEnableSetReset] >> p) & 1 ? set_reset : rotated;
        // Mask bits at 1 take new data, those at 0 keep the latch: data FFh, mask 80h and latch
        // 0Fh store 8Fh when no logic operation is selected.
        result = uint8_t((combine(p, data) & mask) | (latch_[p] & ~mask));
        break;
      }
      case 1:
        // The CPU value and the bit mask play no part here, so one read and one write copy eight
        // pixels across the enabled planes.
        result = latch_[p];
        break;
      case 2: {
        uint8_t data = (value >> p) & 1 ? 0xFF : 0x00;
        result = uint8_t((combine(p, data) & mask) | (latch_[p] & ~mask));
        break;
      }
      default: {
        // Mode 3 takes the colour from set/reset, whatever the enable register says, and uses the
        // rotated value to narrow the mask: F0h with mask 3Ch leaves only 30h writable.
        uint8_t m = rotated & mask;
        result = uint8_t((combine(p, set_reset) & m) | (latch_[p] & ~m));
        break;
      }
    }
    planes_[p][offset] = result;
  }
}

uint8_t Video::planar_pixel(uint32_t offset, int bit) const {
  offset &= kPlaneSize - 1;
  uint8_t index = 0;
  for (int p = 0; p < 4; ++p) index |= uint8_t(((planes_[p][offset] >> bit) & 1) << p);
  return index;
}

void Video::set_planar_pixel(uint32_t offset, int bit, uint8_t index) {
  offset &= kPlaneSize - 1;
  const uint8_t m = uint8_t(1 << bit);
  for (int p = 0; p < 4; ++p) {
    if ((index >> p) & 1)
      planes_[p][offset] |= m;
    else
      planes_[p][offset] &= uint8_t(~m);
  }
}

bool Video::is_port(uint16_t port) {
  return (port >= 0x3B0 && port <= 0x3BA) || (port >= 0x3C0 && port <= 0x3CF) ||
         (port >= 0x3D0 && port <= 0x3DA);
}

void Video::out8(uint16_t port, uint8_t value) {
  // Only the low bit of the port is decoded: even ports set the index and odd ones the data, for
  // both the mono and the colour range, which share one register set.
  if ((port >= 0x3B0 && port <= 0x3B7) || (port >= 0x3D0 && port <= 0x3D7)) {
    if (port & 1)
      crtc_[crtc_index_ & 31] = value;
    else
      crtc_index_ = value;
    return;
  }
  switch (port) {
    case 0x3C0:
      // One port takes index and data in turn. Reading 3BAh or 3DAh puts the flip-flop back to
      // index, which is how a program gets a known starting point.
      if (!attr_flipflop_) {
        attr_index_ = value;
      } else {
        uint8_t i = attr_index_ & 0x1F;
        if (i < 16) palette_[i] = value & 0x3F;
        else if (i == 0x10) blink_ = (value & 0x08) != 0;
        else if (i == 0x11) overscan_ = value;
      }
      attr_flipflop_ = !attr_flipflop_;
      break;
    case 0x3C4: seq_index_ = value; break;
    case 0x3C5: seq_[seq_index_ & 7] = value; break;
    case 0x3C7: dac_read_index_ = value; dac_component_ = 0; break;
    case 0x3C8: dac_write_index_ = value; dac_component_ = 0; break;
    case 0x3C9:
      dac_[dac_write_index_][dac_component_] = value & 0x3F;
      // The third byte completes an entry and steps the index, letting a program stream
      // consecutive colours; being 8 bits wide, the index wraps from 255 to 0.
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_write_index_;
      }
      break;
    case 0x3CE: gc_index_ = value; break;
    case 0x3CF: gc_[gc_index_ & 15] = value; break;
    default: break;
  }
}

uint8_t Video::in8(uint16_t port) {
  if ((port >= 0x3B0 && port <= 0x3B7) || (port >= 0x3D0 && port <= 0x3D7))
    return (port & 1) ? crtc_[crtc_index_ & 31] : crtc_index_;
  switch (port) {
    case 0x3C0: return attr_index_;
    case 0x3C1: {
      uint8_t i = attr_index_ & 0x1F;
      if (i < 16) return palette_[i];
      if (i == 0x10) return blink_ ? 0x08 : 0x00;
      if (i == 0x11) return overscan_;
      return 0;
    }
    case 0x3C4: return seq_index_;
    case 0x3C5: return seq_[seq_index_ & 7];
    case 0x3C9: {
      uint8_t v = dac_[dac_read_index_][dac_component_];
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_read_index_;
      }
      return v;
    }
    case 0x3CE: return gc_index_;
    case 0x3CF: return gc_[gc_index_ & 15];
    case 0x3BA:
    case 0x3DA:
      // Input status: retrace and display-enable bits alternate so that
      // programs waiting for either see it come.
      attr_flipflop_ = false;
      status_toggle_ ^= 0x09;
      return status_toggle_;
    default: return 0xFF;
  }
}

void Video::set_dac(int index, uint8_t r, uint8_t g, uint8_t b) {
  dac_[index & 255][0] = r & 0x3F;
  dac_[index & 255][1] = g & 0x3F;
  dac_[index & 255][2] = b & 0x3F;
}

void Video::dac(int index, uint8_t& r, uint8_t& g, uint8_t& b) const {
  r = dac_[index & 255][0];
  g = dac_[index & 255][1];
  b = dac_[index & 255][2];
}

// Each channel has a primary bit worth AAh and a secondary worth 55h, which add up to at most FFh.
// Value 14h has red primary and green secondary set and gives AA5500h, brown.
uint32_t Video::ega_rgb(uint8_t c) {
  auto level = [](int primary, int secondary) { return uint32_t(primary * 0xAA + secondary * 0x55); };
  uint32_t r = level((c >> 2) & 1, (c >> 5) & 1);
  uint32_t g = level((c >> 1) & 1, (c >> 4) & 1);
  uint32_t b = level(c & 1, (c >> 3) & 1);
  return r << 16 | g << 8 | b;
}

uint32_t Video::index_rgb(uint8_t index) const {
  switch (mode_->layout) {
    case L::Cga2: {
      uint8_t i = index & 3;
      // Colour 0 is the selectable background; 1-3 come from the chosen set, and bit 4 of the
      // colour select adds 8. Colour 3 of palette 1 is CGA colour 7, or 15 with that bit.
      if (i == 0) return kCgaRgb[cga_colour_ & 15];
      static constexpr uint8_t kPal[2][3] = {{2, 4, 6}, {3, 5, 7}};
      return kCgaRgb[kPal[cga_palette_][i - 1] | ((cga_colour_ & 0x10) ? 8 : 0)];
    }
    case L::Cga1:
      return (index & 1) ? kCgaRgb[cga_colour_ & 15] : 0;
    default: break;
  }
  if (mode_->mono) {
    // Monochrome uses two bits of the palette value as brightness: 08h gives AAh, 18h gives FFh.
    uint8_t v = palette_[index & 15];
    uint32_t level = ((v & 0x08) ? 0xAA : 0) + ((v & 0x10) ? 0x55 : 0);
    return level << 16 | level << 8 | level;
  }
  const uint8_t* d = dac_[palette_[index & 15]];
  return uint32_t(six_to_eight(d[0])) << 16 | uint32_t(six_to_eight(d[1])) << 8 | six_to_eight(d[2]);
}

uint8_t* Video::text_cell(int page, int row, int column) {
  uint32_t a = mode_->base + uint32_t(page & 7) * mode_->page_size +
               uint32_t(row * mode_->columns + column) * 2;
  return pc_.video_memory().bytes(a & 0xFFFFF, 2);
}

const uint8_t* Video::text_font() const { return rom_font(mode_->char_height); }

uint8_t Video::pixel_index(int x, int y) const {
  const VideoMode& m = *mode_;
  if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
  switch (m.layout) {
    case L::Planar: {
      // The start address counts bytes in planar modes but character cells in text modes, hence
      // the doubling in the Text case.
      uint32_t start = uint32_t(crtc_[0x0C] << 8 | crtc_[0x0D]);
      return planar_pixel(start + uint32_t(y) * m.bytes_per_row + uint32_t(x >> 3), 7 - (x & 7));
    }
    case L::Cga2: {
      // Odd rows live in the second bank: x 5, y 3 is byte 2000h + 80 + 1, shifted right by 4.
      uint8_t b = pc_.memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2)];
      return (b >> (6 - 2 * (x & 3))) & 3;
    }
    case L::Cga1: {
      uint8_t b = pc_.memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 3)];
      return (b >> (7 - (x & 7))) & 1;
    }
    case L::Text: {
      uint32_t start = uint32_t(crtc_[0x0C] << 8 | crtc_[0x0D]) * 2;
      int col = x >> 3, row = y / m.char_height;
      uint32_t a = m.base + ((start + uint32_t(row * m.columns + col) * 2) & 0x7FFF);
      uint8_t ch = pc_.memory()[a], attr = pc_.memory()[a + 1];
      uint8_t bits = text_font()[ch * m.char_height + y % m.char_height];
      bool on = (bits >> (7 - (x & 7))) & 1;
      uint8_t bg = (attr >> 4) & (blink_ ? 7 : 15);
      return on ? (attr & 15) : bg;
    }
  }
  return 0;
}

void Video::render(uint32_t* pixels, bool show_cursor, bool blink_off) const {
  const VideoMode& m = *mode_;
  if (m.layout == L::Planar) {
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = index_rgb(uint8_t(i));
    const uint32_t start = uint32_t(crtc_[0x0C] << 8 | crtc_[0x0D]);
    for (int y = 0; y < m.height; ++y) {
      uint32_t* out = pixels + y * m.width;
      for (int bx = 0; bx < m.width / 8; ++bx) {
        const uint32_t off = (start + uint32_t(y) * m.bytes_per_row + uint32_t(bx)) & (kPlaneSize - 1);
        const uint8_t p0 = planes_[0][off], p1 = planes_[1][off], p2 = planes_[2][off], p3 = planes_[3][off];
        for (int b = 7; b >= 0; --b)
          *out++ = rgb[((p0 >> b) & 1) | ((p1 >> b) & 1) << 1 | ((p2 >> b) & 1) << 2 | ((p3 >> b) & 1) << 3];
      }
    }
    return;
  }
  if (m.layout != L::Text) {
    uint32_t rgb[4];
    for (int i = 0; i < 4; ++i) rgb[i] = index_rgb(uint8_t(i));
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) pixels[y * m.width + x] = rgb[pixel_index(x, y) & 3];
    return;
  }
  const uint8_t* font = text_font();
  const int h = m.char_height;
  const uint32_t start = uint32_t(crtc_[0x0C] << 8 | crtc_[0x0D]) * 2;
  for (int row = 0; row < m.rows; ++row) {
    for (int col = 0; col < m.columns; ++col) {
      // Wrapping at 32 KB keeps each cell inside the text memory whatever start address is set.
      uint32_t a = m.base + ((start + uint32_t(row * m.columns + col) * 2) & 0x7FFF);
      uint8_t ch = pc_.memory()[a], attr = pc_.memory()[a + 1];
      uint32_t fg, bg;
      bool underline = false;
      if (m.number == 0x07) {
        uint32_t normal = 0xAAAAAA, bright = 0xFFFFFF;
        uint8_t f = attr & 7, b = (attr >> 4) & 7;
        bool hi = attr & 8;
        // Mode 07h reads attributes as styles, not colours: 00h shows nothing, 70h is reversed,
        // and foreground 1 on background 0 is underlined.
        if ((attr & 0x77) == 0) { fg = bg = 0; }
        else if (f == 0 && b == 7) { fg = 0; bg = normal; }
        else { fg = hi ? bright : normal; bg = 0; underline = f == 1 && b == 0; }
      } else {
        fg = index_rgb(attr & 15);
        bg = index_rgb(uint8_t((attr >> 4) & (blink_ ? 7 : 15)));
        // Blinking text vanishes by taking the background colour; the cell itself stays painted.
        if (blink_ && blink_off && (attr & 0x80)) fg = bg;
      }
      for (int y = 0; y < h; ++y) {
        uint8_t bits = font[ch * h + y];
        if (underline && y == h - 1) bits = 0xFF;
        uint32_t* out = pixels + (row * h + y) * m.width + col * 8;
        for (int x = 0; x < 8; ++x) out[x] = (bits >> (7 - x)) & 1 ? fg : bg;
      }
    }
  }
  if (!show_cursor) return;
  // Cursor: position of the active page from the BIOS data area, shape
  // from the CRT controller; lines scaled from 8-line cells.
  const uint8_t* bda = pc_.memory() + 0x400;
  uint8_t page = bda[0x62] & 7;
  int col = bda[0x50 + page * 2], row = bda[0x51 + page * 2];
  int cstart = crtc_[0x0A], cend = crtc_[0x0B] & 31;
  if ((cstart & 0x20) || col >= m.columns || row >= m.rows) return;
  cstart &= 31;
  if (cstart > cend) return;
  // An end line below 8 is taken as a shape for an 8-line cell and stretched: 6-7 becomes 12-15 in
  // a 16-line cell. Larger end lines are used as they stand.
  if (h > 8 && cend < 8) {
    cstart = cstart * h / 8;
    cend = (cend + 1) * h / 8 - 1;
  }
  uint8_t attr =
      pc_.memory()[m.base + uint32_t(page) * m.page_size + uint32_t(row * m.columns + col) * 2 + 1];
  uint32_t colour = m.number == 0x07 ? 0xAAAAAA : index_rgb(attr & 15);
  for (int y = cstart; y <= cend && y < h; ++y) {
    uint32_t* out = pixels + (row * h + y) * m.width + col * 8;
    for (int x = 0; x < 8; ++x) out[x] = colour;
  }
}

}  // namespace zrk
