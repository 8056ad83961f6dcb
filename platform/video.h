// Video hardware: text and CGA memory, EGA/VGA planes behind the sequencer
// and graphics controller, palette and DAC registers.
//
// Text pages (B800h colour, B000h mono) and CGA graphics (B800h, two
// interleaved banks) are plain memory in the PC. The EGA window at A000h
// reaches four 64 KB planes through the emulated registers; the drawing
// engine may also touch the planes directly through plane().
#pragma once
#include <cstdint>

namespace zrk {

class PC;

enum class VideoLayout : uint8_t {
  Text,    // character and attribute bytes
  Cga2,    // 2 bits per pixel, banks at +0 and +2000h, 80 bytes per row
  Cga1,    // 1 bit per pixel, banks at +0 and +2000h, 80 bytes per row
  Planar,  // four bit planes at A000h
};

// One BIOS video mode.
struct VideoMode {
  uint8_t number;        // BIOS mode
  VideoLayout layout;
  uint8_t columns;       // text columns
  uint8_t rows;          // text rows
  uint16_t width;        // pixels across (text: columns x 8)
  uint16_t height;       // pixel rows (text: rows x char_height)
  uint8_t char_height;   // font height the BIOS draws with
  uint8_t pages;         // display pages
  uint32_t base;         // physical address of page 0 (A0000h, B0000h, B8000h)
  uint16_t page_size;    // bytes per page (planar: per plane)
  uint16_t bytes_per_row;  // graphics: bytes per pixel row (per plane)
  bool mono;             // monochrome attributes or two-colour
};

// The mode table entry, or nullptr for a mode this PC does not have.
const VideoMode* find_video_mode(uint8_t number);

class Video {
 public:
  explicit Video(PC& pc);

  // Switches the hardware to a BIOS mode: registers and palette to their
  // defaults, memory cleared unless keep_memory. False (and no change) for
  // a mode that does not exist.
  bool set_mode(uint8_t number, bool keep_memory = false);
  const VideoMode& mode() const { return *mode_; }
  bool is_graphics() const { return mode_->layout != VideoLayout::Text; }

  // CPU access to the EGA window (offset from A0000h), through the
  // registers: write modes 0-3, read modes 0 and 1, latches.
  uint8_t read_plane(uint32_t offset);
  void write_plane(uint32_t offset, uint8_t value);

  // Direct plane memory (bypasses the registers and the latches).
  static constexpr uint32_t kPlaneSize = 0x10000;
  uint8_t* plane(int p) { return planes_[p & 3]; }
  const uint8_t* plane(int p) const { return planes_[p & 3]; }
  // Colour index 0-15 of a planar pixel, and a direct store of one.
  uint8_t planar_pixel(uint32_t offset, int bit) const;
  void set_planar_pixel(uint32_t offset, int bit, uint8_t index);

  // I/O ports of the video adapter (3B4h/3B5h, 3C0h-3CFh, 3D0h-3DAh).
  static bool is_port(uint16_t port);
  void out8(uint16_t port, uint8_t value);
  uint8_t in8(uint16_t port);

  // Sequencer (3C4h/3C5h) and graphics controller (3CEh/3CFh) registers.
  static constexpr int kMapMask = 2;
  static constexpr int kSetReset = 0, kEnableSetReset = 1, kColourCompare = 2,
                       kDataRotate = 3, kReadMapSelect = 4, kGcMode = 5,
                       kColourDontCare = 7, kBitMask = 8;
  uint8_t seq(int index) const { return seq_[index & 7]; }
  void set_seq(int index, uint8_t value) { seq_[index & 7] = value; }
  uint8_t gc(int index) const { return gc_[index & 15]; }
  void set_gc(int index, uint8_t value) { gc_[index & 15] = value; }
  uint8_t latch(int p) const { return latch_[p & 3]; }

  // CRT controller registers (the cursor shape lives in 0Ah/0Bh).
  uint8_t crtc(int index) const { return crtc_[index & 31]; }
  void set_crtc(int index, uint8_t value) { crtc_[index & 31] = value; }

  // Attribute palette (16 registers of 6-bit EGA colours) and the border.
  uint8_t palette(int index) const { return palette_[index & 15]; }
  void set_palette(int index, uint8_t value) { palette_[index & 15] = value & 0x3F; }
  uint8_t overscan() const { return overscan_; }
  void set_overscan(uint8_t value) { overscan_ = value; }
  // DAC: 256 entries of 6-bit red, green, blue.
  void set_dac(int index, uint8_t r, uint8_t g, uint8_t b);
  void dac(int index, uint8_t& r, uint8_t& g, uint8_t& b) const;
  // CGA colour select: background (modes 4/5) or foreground (mode 6),
  // palette 0 (green, red, brown) or 1 (cyan, magenta, white), intensity.
  void set_cga_colour(uint8_t colour) { cga_colour_ = colour & 0x1F; }
  void set_cga_palette(uint8_t palette) { cga_palette_ = palette & 1; }
  uint8_t cga_colour() const { return cga_colour_; }
  uint8_t cga_palette() const { return cga_palette_; }
  // Attribute bit 7 in text modes: blink (true, the default) or intensity.
  bool blink_enabled() const { return blink_; }
  void set_blink_enabled(bool on) { blink_ = on; }

  // 0xRRGGBB of a 6-bit EGA colour value, and of a displayed colour index
  // in the current mode (palette and DAC applied).
  static uint32_t ega_rgb(uint8_t ega_colour);
  uint32_t index_rgb(uint8_t index) const;

  // Text cell of the current text mode: character byte, attribute after it.
  uint8_t* text_cell(int page, int row, int column);

  // Draws the visible screen as 0xRRGGBB pixels, mode().width x
  // mode().height; the text cursor is drawn when show_cursor is set, and
  // blinking characters (attribute bit 7 with blink on) are hidden when
  // blink_off is set.
  void render(uint32_t* pixels, bool show_cursor, bool blink_off = false) const;
  // Colour index of one displayed pixel (graphics modes; text modes give
  // the attribute colour of the cell's foreground or background).
  uint8_t pixel_index(int x, int y) const;

  // Font a text mode is drawn with (8 pixels wide, char_height rows).
  const uint8_t* text_font() const;

 private:
  uint8_t combine(int p, uint8_t data) const;

  PC& pc_;
  const VideoMode* mode_;
  uint8_t planes_[4][kPlaneSize];
  uint8_t latch_[4] = {};
  uint8_t seq_[8] = {};
  uint8_t gc_[16] = {};
  uint8_t crtc_[32] = {};
  uint8_t palette_[16] = {};
  uint8_t overscan_ = 0;
  uint8_t dac_[256][3] = {};
  uint8_t cga_colour_ = 0;
  uint8_t cga_palette_ = 1;
  bool blink_ = true;
  uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0;
  uint8_t attr_index_ = 0;
  bool attr_flipflop_ = false;
  uint8_t status_toggle_ = 0;
  uint8_t dac_write_index_ = 0, dac_read_index_ = 0, dac_component_ = 0;
};

}  // namespace zrk
