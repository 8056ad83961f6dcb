// The video BIOS (INT 10h) over Video. Its state lives in the BIOS data
// area as on a PC (0040:0049 mode, 004A columns, 004C page size, 004E page
// start, 0050 cursor positions of 8 pages, 0060 cursor shape, 0062 active
// page, 0063 CRT controller port, 0084 rows - 1, 0085 character height).
// In graphics modes characters are drawn from the ROM fonts (INT 43h),
// codes 128-255 of 8-row fonts from the table INT 1Fh points to.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class VideoBios {
 public:
  explicit VideoBios(PC& pc) : pc_(pc) {}

  // Puts the ROM fonts into memory, points INT 1Fh and INT 43h at them and
  // sets the BIOS data area for the current mode (without clearing it).
  void reset();

  // 00h: sets the mode and clears the screen (bit 7 of the mode keeps the
  // memory); the cursor goes home on every page. False: no such mode.
  bool set_mode(uint8_t mode);
  // 01h: cursor start and end line (start bit 5 hides it).
  void set_cursor_shape(uint8_t start, uint8_t end);
  uint16_t cursor_shape() const;  // start << 8 | end
  // 02h, 03h: cursor row and column on a page.
  void set_cursor(uint8_t page, uint8_t row, uint8_t column);
  void cursor(uint8_t page, uint8_t& row, uint8_t& column) const;
  // 05h: display page.
  void set_active_page(uint8_t page);
  // 06h, 07h: scroll the window (rows top..bottom, columns left..right) up
  // or down by lines (0: clear it); new lines get fill (an attribute in
  // text modes, a colour or, in CGA modes, a pixel byte in graphics modes).
  void scroll(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
              uint8_t bottom, uint8_t right);
  // 08h: character (low byte) and attribute (high byte) at the cursor. In
  // graphics modes the cell is matched against the glyphs; no match is 0.
  uint16_t read_char_attr(uint8_t page);
  // The same for any cell (row, column) of a page.
  uint16_t char_at(uint8_t page, int row, int column);
  // 09h: count copies of ch at the cursor, which does not move. In graphics
  // modes attr is the colour; bit 7 XORs the glyph into the screen.
  // 0Ah: the same keeping the attributes (text modes).
  void write_char_attr(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count);
  void write_char(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count);
  // 0Bh: BH = 0 background/border colour, BH = 1 CGA palette.
  void set_colour(uint8_t bh, uint8_t bl);
  // 0Ch, 0Dh: one pixel (bit 7 of the colour XORs).
  void write_pixel(uint8_t page, uint16_t x, uint16_t y, uint8_t colour);
  uint8_t read_pixel(uint8_t page, uint16_t x, uint16_t y);
  // 0Eh: teletype on the active page: BEL sounds, BS, CR, LF move, others
  // are written and the cursor advances, scrolling at the bottom.
  void teletype(uint8_t ch, uint8_t colour);
  // 0Fh: mode, columns, active page.
  uint8_t current_mode() const;
  uint8_t columns() const;
  uint8_t active_page() const;
  // 10h: 00h one palette register, 01h overscan, 02h all 16 and overscan
  // from 17 bytes, 03h blink/intensity, 07h/08h/09h reads, 10h one DAC
  // register, 15h read one DAC register.
  void set_palette_register(uint8_t index, uint8_t value);
  void set_all_palette(const uint8_t table[17]);
  void set_dac_register(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
  // 12h/BL = 10h: EGA information (installed: BH colour 0, BL memory 3 = 256 KB).
  // The adapter is a VGA; with the EGA taken away (a CGA machine, for
  // tests) 12h leaves BL alone and the EGA and VGA modes cannot be set.
  bool ega_present() const { return ega_present_; }
  void set_ega_present(bool present) { ega_present_ = present; }

  // Number of times the bell sounded (teletype of 7).
  uint32_t bells() const { return bells_; }

  // The glyph rows of character ch in the current mode (height rows).
  const uint8_t* glyph(uint8_t ch, int& height) const;

  // ROM places (segment F000h) of the fonts and the INT 1Fh table.
  static constexpr uint16_t kRomFont8x8 = 0xC000;
  static constexpr uint16_t kRomFont8x8Upper = 0xC400;
  static constexpr uint16_t kRomFont8x14 = 0xC800;
  static constexpr uint16_t kRomFont8x16 = 0xD600;

 private:
  uint8_t bda8(uint16_t off) const;
  void set_bda8(uint16_t off, uint8_t v);
  uint16_t bda16(uint16_t off) const;
  void set_bda16(uint16_t off, uint16_t v);
  void sync_bda();
  void draw_glyph(int column, int row, uint8_t ch, uint8_t colour);
  void fill_cell(int column, int row, uint8_t fill);
  void copy_cell(int to_column, int to_row, int from_column, int from_row);
  bool read_cell(int column, int row, uint8_t rows[16], int height, uint8_t background);
  uint32_t text_offset(uint8_t page, int row, int column) const;

  PC& pc_;
  uint32_t bells_ = 0;
  bool ega_present_ = true;
  mutable uint8_t glyph_buffer_[16] = {};
};

}  // namespace zrk
