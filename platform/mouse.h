// The mouse driver (INT 33h functions 00h-04h, 07h, 08h). Positions are in
// the current mode's virtual-screen pixels: 640 across in every mode (320-
// pixel modes count two per pixel), as many rows as the mode has pixel rows
// (200 in the text modes, in steps of 8 there as for columns).
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Mouse {
 public:
  explicit Mouse(PC& pc) : pc_(pc) {}

  // 00h: driver reset: pointer hidden, centred, ranges for the mode.
  // Returns the number of buttons (2).
  int reset();
  void show();  // 01h: show count + 1, shown at 0
  void hide();  // 02h: show count - 1
  bool visible() const { return show_count_ >= 0; }
  // A program has called the driver (INT 33h), so it means to use the mouse.
  bool used() const { return used_; }
  void note_used() { used_ = true; }
  // 03h: button bits (bit 0 left, bit 1 right) and the position.
  uint16_t read_state(uint16_t& x, uint16_t& y);
  void set_position(int x, int y);  // 04h, kept inside the ranges
  void set_x_range(int lo, int hi);  // 07h
  void set_y_range(int lo, int hi);  // 08h
  // A video mode was set: the ranges become the new virtual screen (as a
  // driver that watches INT 10h does).
  void mode_changed();
  uint16_t x() const { return x_; }
  uint16_t y() const { return y_; }

  // Host side: the pointer is over screen pixel (px, py) of the rendered
  // mode (mode().width x mode().height); button bits as for 03h.
  void host_move(int px, int py);
  // A press shows in the next read even when the button is already up
  // again (both host events may arrive between two reads).
  void host_buttons(uint16_t buttons) {
    unseen_presses_ |= uint16_t(buttons & ~buttons_);
    buttons_ = buttons;
  }
  // Screen pixel of the virtual position (for drawing the pointer).
  void screen_position(int& px, int& py) const;

 private:
  void virtual_size(int& w, int& h) const;
  void clamp();

  PC& pc_;
  int show_count_ = -1;
  bool used_ = false;
  uint16_t x_ = 0, y_ = 0;
  uint16_t buttons_ = 0;
  uint16_t unseen_presses_ = 0;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
};

}  // namespace zrk
