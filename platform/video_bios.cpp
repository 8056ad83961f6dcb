/*
 * Carries out the video BIOS services on top of the Video hardware object: mode setting, cursor,
 * pages, characters, pixels, scrolling and colours. Cursor positions and the active page live in
 * the BIOS data area in PC memory rather than in this class, so programs that change those cells
 * steer the later calls. set_mode() must run before the drawing methods, since sync_bda() fills
 * the cells and the font vector they use. Text modes work on character and attribute bytes;
 * graphics modes go through glyph() and the Pixels helper, one pixel at a time.
 */
#include "platform/video_bios.h"

#include <algorithm>
#include <cstring>

#include "platform/font_cp437.h"
#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint32_t kBda = 0x400;
constexpr uint32_t kRom = 0xF0000;

// BIOS data area cells.
constexpr uint16_t kMode = 0x49, kColumns = 0x4A, kPageSize = 0x4C, kPageStart = 0x4E,
                   kCursorPos = 0x50, kCursorShape = 0x60, kActivePage = 0x62,
                   kCrtcPort = 0x63, kCgaColour = 0x66, kRowsMinus1 = 0x84, kCharHeight = 0x85;

}  // namespace

uint8_t VideoBios::bda8(uint16_t off) const { return pc_.memory()[kBda + off]; }
void VideoBios::set_bda8(uint16_t off, uint8_t v) { pc_.bios_data()[kBda + off] = v; }
uint16_t VideoBios::bda16(uint16_t off) const {
  return uint16_t(pc_.memory()[kBda + off] | pc_.memory()[kBda + off + 1] << 8);
}
void VideoBios::set_bda16(uint16_t off, uint16_t v) { pc_.bios_data().set_word(kBda + off, v); }

// glyph() finds its shapes through vectors 1Fh and 43h, so the fonts go into ROM and 1Fh is set
// here; set_mode() then sets 43h by way of sync_bda(). It also clears the display, as the mode
// number carries no keep bit.
void VideoBios::reset() {
  const MemoryView rom = pc_.rom_memory();
  std::memcpy(rom.bytes(kRom + kRomFont8x8, sizeof kFont8x8), kFont8x8, sizeof kFont8x8);
  std::memcpy(rom.bytes(kRom + kRomFont8x14, sizeof kFont8x14), kFont8x14, sizeof kFont8x14);
  std::memcpy(rom.bytes(kRom + kRomFont8x16, sizeof kFont8x16), kFont8x16, sizeof kFont8x16);
  pc_.set_vector(0x1F, FarPointer{kRomFont8x8Upper, 0xF000});
  set_mode(pc_.video.mode().number);
}

// Must follow Video::set_mode(), whose mode it copies. Start address, page and cursors all return
// to 0, matching the zero the CRT controller's start registers were given there.
void VideoBios::sync_bda() {
  const VideoMode& m = pc_.video.mode();
  set_bda8(kMode, m.number);
  set_bda16(kColumns, m.columns);
  set_bda16(kPageSize, m.page_size);
  set_bda16(kPageStart, 0);
  for (int p = 0; p < 8; ++p) set_bda16(uint16_t(kCursorPos + 2 * p), 0);
  set_bda8(kActivePage, 0);
  set_bda16(kCrtcPort, m.number == 0x07 ? 0x3B4 : 0x3D4);
  set_bda8(kCgaColour, pc_.video.cga_colour());
  set_bda8(kRowsMinus1, uint8_t(m.rows - 1));
  set_bda16(kCharHeight, m.char_height);
  uint16_t font = m.char_height == 8 ? kRomFont8x8 : m.char_height == 14 ? kRomFont8x14 : kRomFont8x16;
  pc_.set_vector(0x43, FarPointer{font, 0xF000});
}

bool VideoBios::set_mode(uint8_t mode) {
  // Bit 7 asks for memory to be kept: 83h is mode 3 without clearing. Both tests come before any
  // change, so a refused mode leaves the screen as it was.
  if (!ega_present_ && (mode & 0x7F) > 0x07) return false;
  if (!pc_.video.set_mode(mode & 0x7F, (mode & 0x80) != 0)) return false;
  sync_bda();
  pc_.mouse.mode_changed();
  const VideoMode& m = pc_.video.mode();
  // Shape 6-7 is meant for 8-line cells and render() scales it to taller ones; 11-12 is used as it
  // stands because its end line is above 7.
  if (m.number == 0x07)
    set_cursor_shape(11, 12);
  else
    set_cursor_shape(6, 7);
  return true;
}

void VideoBios::set_cursor_shape(uint8_t start, uint8_t end) {
  set_bda8(kCursorShape, end);
  set_bda8(kCursorShape + 1, start);
  pc_.video.set_crtc(0x0A, start);
  pc_.video.set_crtc(0x0B, end);
}

uint16_t VideoBios::cursor_shape() const { return uint16_t(bda8(kCursorShape + 1) << 8 | bda8(kCursorShape)); }

// Only the data area changes; render() reads the position from there, so the CRT controller needs
// no update.
void VideoBios::set_cursor(uint8_t page, uint8_t row, uint8_t column) {
  page &= 7;
  set_bda8(uint16_t(kCursorPos + 2 * page), column);
  set_bda8(uint16_t(kCursorPos + 2 * page + 1), row);
}

void VideoBios::cursor(uint8_t page, uint8_t& row, uint8_t& column) const {
  page &= 7;
  column = bda8(uint16_t(kCursorPos + 2 * page));
  row = bda8(uint16_t(kCursorPos + 2 * page + 1));
}

void VideoBios::set_active_page(uint8_t page) {
  const VideoMode& m = pc_.video.mode();
  if (page >= m.pages) return;
  set_bda8(kActivePage, page);
  uint32_t start = uint32_t(page) * m.page_size;
  set_bda16(kPageStart, uint16_t(start));
  // The CRT controller counts cells in text modes, bytes in planar ones: page 1 of mode 03h is
  // 1000h in the data area but 0800h in the registers.
  if (m.layout == VideoLayout::Text) start /= 2;
  pc_.video.set_crtc(0x0C, uint8_t(start >> 8));
  pc_.video.set_crtc(0x0D, uint8_t(start));
}

uint8_t VideoBios::current_mode() const { return bda8(kMode) & 0x7F; }
uint8_t VideoBios::columns() const { return uint8_t(bda16(kColumns)); }
uint8_t VideoBios::active_page() const { return bda8(kActivePage); }

uint32_t VideoBios::text_offset(uint8_t page, int row, int column) const {
  const VideoMode& m = pc_.video.mode();
  return m.base + uint32_t(page % m.pages) * m.page_size + uint32_t(row * m.columns + column) * 2;
}

// --- graphics cells ----------------------------------------------------

const uint8_t* VideoBios::glyph(uint8_t ch, int& height) const {
  const VideoMode& m = pc_.video.mode();
  height = m.char_height;
  const FarPointer int1f = pc_.vector(0x1F);
  const uint32_t upper = linear(int1f.segment, int1f.offset);
  // Codes from 128 come from vector 1Fh in 8-line modes, and in taller ones only if a program has
  // pointed that vector away from the ROM font. Everything else is read through vector 43h.
  const bool user_upper = upper != kRom + kRomFont8x8Upper;
  if (ch >= 128 && (height == 8 || user_upper)) {
    const uint8_t* src = pc_.memory() + ((upper + (ch - 128) * 8u) & 0xFFFFF);
    if (height == 8 && upper + (ch - 128) * 8u + 8 <= 0x100000) return src;
    // The buffer is shared, so a returned pointer holds only until the next glyph() call. The 8
    // rows are centred in the taller cell: 4 blank lines above in a 16-line cell, 3 in a 14-line
    // one. An 8-line glyph that runs past 1 MB also comes here and wraps byte by byte.
    uint8_t* buf = glyph_buffer_;
    std::memset(buf, 0, sizeof glyph_buffer_);
    int top = (height - 8) / 2;
    for (int r = 0; r < 8; ++r)
      buf[top + r] = pc_.memory()[(upper + (ch - 128) * 8u + r) & 0xFFFFF];
    return buf;
  }
  const FarPointer int43 = pc_.vector(0x43);
  uint32_t table = linear(int43.segment, int43.offset);
  uint32_t at = table + uint32_t(ch) * height;
  // A glyph that would run past the end of memory is replaced by the built-in font's.
  if (at + height > 0x100000) return rom_font(height) + ch * height;
  return pc_.memory() + at;
}

namespace {

// Pixel access for graphics cells: colour index of pixel (x, y) of a page.
struct Pixels {
  PC& pc;
  const VideoMode& m;
  uint32_t page_off;

  uint8_t get(int x, int y) const {
    switch (m.layout) {
      case VideoLayout::Planar:
        return pc.video.planar_pixel(page_off + uint32_t(y) * m.bytes_per_row + uint32_t(x >> 3), 7 - (x & 7));
      case VideoLayout::Cga2: {
        uint8_t b = pc.memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2)];
        return (b >> (6 - 2 * (x & 3))) & 3;
      }
      case VideoLayout::Cga1: {
        uint8_t b = pc.memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 3)];
        return (b >> (7 - (x & 7))) & 1;
      }
      default: return 0;
    }
  }
  // Coordinates are not checked here; clipping is left to the callers. The colour is cut to the
  // width of a pixel, and the neighbours sharing its byte are kept: x 5 in the two-bit layout has
  // shift 4 and changes bits 30h only.
  void put(int x, int y, uint8_t c) {
    switch (m.layout) {
      case VideoLayout::Planar:
        pc.video.set_planar_pixel(page_off + uint32_t(y) * m.bytes_per_row + uint32_t(x >> 3), 7 - (x & 7), c & 15);
        break;
      case VideoLayout::Cga2: {
        uint8_t& b = pc.video_memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2)];
        int shift = 6 - 2 * (x & 3);
        b = uint8_t((b & ~(3 << shift)) | (c & 3) << shift);
        break;
      }
      case VideoLayout::Cga1: {
        uint8_t& b = pc.video_memory()[m.base + (y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 3)];
        int shift = 7 - (x & 7);
        b = uint8_t((b & ~(1 << shift)) | (c & 1) << shift);
        break;
      }
      default: break;
    }
  }
};

Pixels pixels_of(PC& pc, uint8_t page) {
  const VideoMode& m = pc.video.mode();
  uint32_t off = m.layout == VideoLayout::Planar ? uint32_t(page % m.pages) * m.page_size : 0;
  return Pixels{pc, m, off};
}

}  // namespace

void VideoBios::draw_glyph(int column, int row, uint8_t ch, uint8_t colour) {
  Pixels px = pixels_of(pc_, active_page());
  int h;
  const uint8_t* g = glyph(ch, h);
  uint8_t rows[16];
  // glyph() may hand back PC memory or its shared buffer, so the rows are copied before pixels are
  // stored. No mode has cells taller than the 16 lines held here.
  std::memcpy(rows, g, size_t(h));
  const bool xor_mode = colour & 0x80;
  const uint8_t c = colour & 0x7F;
  const int x0 = column * 8, y0 = row * h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool on = (rows[y] >> (7 - x)) & 1;
      // XOR leaves the background alone and undoes itself when drawn twice: 3 ^ 5 = 6, 6 ^ 5 = 3.
      // Otherwise unset pixels are painted 0.
      if (xor_mode) {
        if (on) px.put(x0 + x, y0 + y, uint8_t(px.get(x0 + x, y0 + y) ^ c));
      } else {
        px.put(x0 + x, y0 + y, on ? c : 0);
      }
    }
  }
}

void VideoBios::fill_cell(int column, int row, uint8_t fill) {
  const VideoMode& m = pc_.video.mode();
  Pixels px = pixels_of(pc_, active_page());
  const int h = m.char_height, x0 = column * 8, y0 = row * h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 8; ++x) {
      // In planar modes the fill is one colour index for the whole cell. In the two-bit layout 1Bh
      // gives 0, 1, 2, 3 and repeats.
      uint8_t c = fill;
      // CGA fills are pixel bytes: take this pixel's field.
      if (m.layout == VideoLayout::Cga2) c = (fill >> (6 - 2 * (x & 3))) & 3;
      if (m.layout == VideoLayout::Cga1) c = (fill >> (7 - x)) & 1;
      px.put(x0 + x, y0 + y, c);
    }
  }
}

void VideoBios::copy_cell(int to_column, int to_row, int from_column, int from_row) {
  const VideoMode& m = pc_.video.mode();
  Pixels px = pixels_of(pc_, active_page());
  const int h = m.char_height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x)
      px.put(to_column * 8 + x, to_row * h + y, px.get(from_column * 8 + x, from_row * h + y));
}

void VideoBios::scroll(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right) {
  const VideoMode& m = pc_.video.mode();
  const int cols = m.layout == VideoLayout::Text ? m.columns : m.width / 8;
  right = uint8_t(std::min<int>(right, cols - 1));
  bottom = uint8_t(std::min<int>(bottom, m.rows - 1));
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines, or more than the window holds, blanks it entirely.
  if (lines == 0 || lines > height) lines = uint8_t(height);
  const uint8_t page = active_page();
  // Text rows move and blank a span of cells at a time.
  const MemoryView video = pc_.video_memory();
  const uint32_t span = uint32_t(right - left + 1) * 2;
  auto move_row = [&](int to, int from) {
    if (m.layout == VideoLayout::Text) {
      std::memmove(video.bytes(text_offset(page, to, left), span),
                   video.bytes(text_offset(page, from, left), span), span);
    } else {
      for (int c = left; c <= right; ++c) copy_cell(c, to, c, from);
    }
  };
  auto blank_row = [&](int row) {
    if (m.layout == VideoLayout::Text) {
      uint8_t* cell = video.bytes(text_offset(page, row, left), span);
      for (uint32_t i = 0; i < span; i += 2) {
        cell[i] = ' ';
        cell[i + 1] = fill;
      }
    } else {
      for (int c = left; c <= right; ++c) fill_cell(c, row, fill);
    }
  };
  // Rows are visited so that each source is read before it is overwritten: from the top when
  // moving up, from the bottom when moving down. For rows 0-24 up by 1, rows 0-23 take the one
  // below and 24 is blanked.
  if (up) {
    for (int r = top; r <= bottom; ++r) {
      if (r + lines <= bottom) move_row(r, r + lines);
      else blank_row(r);
    }
  } else {
    for (int r = bottom; r >= top; --r) {
      if (r - lines >= top) move_row(r, r - lines);
      else blank_row(r);
    }
  }
}

// Reduces a cell to one bit per pixel, leftmost in bit 7, the form glyph() returns, so that
// char_at() can compare them byte for byte. False means that the whole cell is background.
bool VideoBios::read_cell(int column, int row, uint8_t rows[16], int height, uint8_t background) {
  Pixels px = pixels_of(pc_, active_page());
  bool any = false;
  for (int y = 0; y < height; ++y) {
    uint8_t bits = 0;
    for (int x = 0; x < 8; ++x)
      if (px.get(column * 8 + x, row * height + y) != background) bits |= uint8_t(0x80 >> x);
    rows[y] = bits;
    any = any || bits;
  }
  return any;
}

uint16_t VideoBios::read_char_attr(uint8_t page) {
  uint8_t row, col;
  cursor(page, row, col);
  return char_at(page, row, col);
}

uint16_t VideoBios::char_at(uint8_t page, int row, int col) {
  const VideoMode& m = pc_.video.mode();
  if (m.layout == VideoLayout::Text) {
    if (row >= m.rows || col >= m.columns) return 0;
    uint32_t a = text_offset(page, row, col);
    // Attribute in the high byte, character in the low; the graphics path returns the character
    // alone.
    return uint16_t(pc_.memory()[a + 1] << 8 | pc_.memory()[a]);
  }
  const int h = m.char_height;
  if (col >= m.width / 8 || row >= m.rows) return 0;
  // Match the glyph against the cell. As the BIOS does, colour 0 is the
  // background first (set pixels are those not 0); a cell without colour 0
  // (text on a coloured background) takes its colours in turn as the
  // background, in the order met from the top left, so a cell of one
  // colour reads as a blank.
  bool tried[16] = {};
  Pixels px = pixels_of(pc_, page);
  uint8_t candidates[16];
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t c = px.get(col * 8 + x, row * h + y) & 15;
      if (!tried[c]) {
        tried[c] = true;
        candidates[n++] = c;
      }
    }
  if (tried[0]) {
    candidates[0] = 0;
    n = 1;
  }
  for (bool& t : tried) t = false;
  for (int i = 0; i < n; ++i) {
    uint8_t bg = candidates[i] & 15;
    if (tried[bg]) continue;
    tried[bg] = true;
    uint8_t rows[16];
    read_cell(col, row, rows, h, bg);
    // When glyphs look alike the lowest code wins; no match at all returns 0.
    for (int ch = 0; ch < 256; ++ch) {
      int gh;
      const uint8_t* g = glyph(uint8_t(ch), gh);
      if (std::memcmp(g, rows, size_t(h)) == 0) return uint16_t(ch);
    }
  }
  return 0;
}

void VideoBios::write_char_attr(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count) {
  const VideoMode& m = pc_.video.mode();
  uint8_t row, col;
  cursor(page, row, col);
  const int cols = m.layout == VideoLayout::Text ? m.columns : m.width / 8;
  if (row >= m.rows) return;
  // Repeats stop at the right edge instead of wrapping: column 78 with count 5 writes two cells of
  // an 80-column row. The cursor does not move.
  for (int i = 0; i < count && col + i < cols; ++i) {
    if (m.layout == VideoLayout::Text) {
      uint32_t a = text_offset(page, row, col + i);
      const MemoryView video = pc_.video_memory();
      video[a] = ch;
      video[a + 1] = attr;
    } else {
      draw_glyph(col + i, row, ch, attr);
    }
  }
}

// In text modes the attribute bytes stay as they are and colour goes unused; graphics cells have
// no attribute, so there it is drawn in.
void VideoBios::write_char(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count) {
  const VideoMode& m = pc_.video.mode();
  if (m.layout != VideoLayout::Text) {
    write_char_attr(page, ch, colour, count);
    return;
  }
  uint8_t row, col;
  cursor(page, row, col);
  if (row >= m.rows) return;
  const MemoryView video = pc_.video_memory();
  for (int i = 0; i < count && col + i < m.columns; ++i)
    video[text_offset(page, row, col + i)] = ch;
}

void VideoBios::set_colour(uint8_t bh, uint8_t bl) {
  Video& v = pc_.video;
  switch (v.mode().layout) {
    case VideoLayout::Cga2:
      if (bh == 0) v.set_cga_colour(bl & 0x1F);
      else if (bh == 1) v.set_cga_palette(bl & 1);
      break;
    case VideoLayout::Cga1:
      if (bh == 0) v.set_cga_colour(bl & 0x0F);
      break;
    case VideoLayout::Planar:
      if (bh == 0) {
        // IRGB to the EGA colour: intensity lights all three secondaries.
        uint8_t ega = uint8_t((bl & 7) | ((bl & 8) ? 0x38 : 0));
        v.set_palette(0, ega);
        v.set_overscan(ega);
      }
      break;
    case VideoLayout::Text:
      if (bh == 0) v.set_overscan(bl & 0x0F);
      break;
  }
  // The palette choice sits in bit 5: colour 0Fh with palette 1 is stored as 2Fh.
  set_bda8(kCgaColour, v.cga_colour() | uint8_t(v.cga_palette() << 5));
}

void VideoBios::write_pixel(uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
  const VideoMode& m = pc_.video.mode();
  if (m.layout == VideoLayout::Text || x >= m.width || y >= m.height) return;
  Pixels px = pixels_of(pc_, page);
  uint8_t c = colour & 0x7F;
  if (colour & 0x80) c ^= px.get(x, y);
  px.put(x, y, c);
}

uint8_t VideoBios::read_pixel(uint8_t page, uint16_t x, uint16_t y) {
  const VideoMode& m = pc_.video.mode();
  if (m.layout == VideoLayout::Text || x >= m.width || y >= m.height) return 0;
  return pixels_of(pc_, page).get(x, y);
}

void VideoBios::teletype(uint8_t ch, uint8_t colour) {
  const VideoMode& m = pc_.video.mode();
  const uint8_t page = active_page();
  const int cols = m.layout == VideoLayout::Text ? m.columns : m.width / 8;
  uint8_t row, col;
  cursor(page, row, col);
  switch (ch) {
    case 7:
      ++bells_;
      pc_.speaker.bell();
      return;
    case 8:
      if (col > 0) --col;
      break;
    case 13:
      col = 0;
      break;
    case 10:
      ++row;
      break;
    default:
      // Both calls place the character at the stored cursor, which is why the new position is
      // saved only at the end of this method.
      if (m.layout == VideoLayout::Text) write_char(page, ch, 0, 1);
      else write_char_attr(page, ch, colour, 1);
      if (++col >= cols) {
        col = 0;
        ++row;
      }
      break;
  }
  // Reached by a line feed or a wrap on the last row: in 25 rows, row 25 becomes 24 after a
  // one-line scroll. In text modes the blank line takes an attribute found on the bottom row, read
  // before scroll() moves it.
  if (row >= m.rows) {
    row = uint8_t(m.rows - 1);
    uint8_t fill =
        m.layout == VideoLayout::Text ? pc_.memory()[text_offset(page, row, col) + 1] : 0;
    scroll(true, 1, fill, 0, 0, row, uint8_t(cols - 1));
  }
  set_cursor(page, row, col);
}

// Indexes below 16 are colours and 11h is the border; others are ignored.
void VideoBios::set_palette_register(uint8_t index, uint8_t value) {
  if (index < 16) pc_.video.set_palette(index, value);
  else if (index == 0x11) pc_.video.set_overscan(value);
}

void VideoBios::set_all_palette(const uint8_t table[17]) {
  for (int i = 0; i < 16; ++i) pc_.video.set_palette(i, table[i]);
  pc_.video.set_overscan(table[16]);
}

void VideoBios::set_dac_register(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  pc_.video.set_dac(index, r, g, b);
}

}  // namespace zrk
