/*
 * Keeps one pointer position in virtual-screen coordinates and takes it from three sources: the
 * program's calls, host events and scripted clicks. Host and script positions both pass through
 * host_move, which scales screen pixels to virtual ones. New positions and ranges end in clamp, so
 * a read reports a place inside the ranges. A scripted click is taken up by the read itself, just
 * before it reports.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/pc.h"

namespace zrk {

void Mouse::virtual_size(int& w, int& h) const {
  const VideoMode& m = pc_.video.mode();
  w = 640;
  h = m.layout == VideoLayout::Text ? m.rows * 8 : m.height;
}

void Mouse::clamp() {
  // std::clamp is undefined when low exceeds high; the inner max turns such a range into the
  // single point min_x_.
  x_ = uint16_t(std::clamp<int>(x_, min_x_, std::max(min_x_, max_x_)));
  y_ = uint16_t(std::clamp<int>(y_, min_y_, std::max(min_y_, max_y_)));
}

int Mouse::reset() {
  int w, h;
  virtual_size(w, h);
  show_count_ = -1;
  min_x_ = 0;
  max_x_ = w - 1;
  min_y_ = 0;
  max_y_ = h - 1;
  x_ = uint16_t(w / 2);
  y_ = uint16_t(h / 2);
  buttons_ = 0;
  unseen_presses_ = 0;
  return 2;
}

void Mouse::mode_changed() {
  int w, h;
  virtual_size(w, h);
  min_x_ = 0;
  max_x_ = w - 1;
  min_y_ = 0;
  max_y_ = h - 1;
  clamp();
}

void Mouse::show() {
  // Stops at 0, so surplus shows are not saved up, while two hides need two shows.
  if (show_count_ < 0) ++show_count_;
}

void Mouse::hide() { --show_count_; }

uint16_t Mouse::read_state(uint16_t& x, uint16_t& y) {
  uint16_t cx, cy;
  bool down;
  if (pc_.keyboard.script_click(cx, cy, down)) {
    host_move(cx, cy);
    buttons_ = down ? 1 : 0;
  }
  x = x_;
  y = y_;
  uint16_t seen = buttons_ | unseen_presses_;
  unseen_presses_ = 0;
  return seen;
}

void Mouse::set_position(int x, int y) {
  x_ = uint16_t(std::clamp(x, 0, 0xFFFF));
  y_ = uint16_t(std::clamp(y, 0, 0xFFFF));
  clamp();
}

void Mouse::set_x_range(int lo, int hi) {
  min_x_ = std::min(lo, hi);
  max_x_ = std::max(lo, hi);
  clamp();
}

void Mouse::set_y_range(int lo, int hi) {
  min_y_ = std::min(lo, hi);
  max_y_ = std::max(lo, hi);
  clamp();
}

void Mouse::host_move(int px, int py) {
  const VideoMode& m = pc_.video.mode();
  int w, h;
  virtual_size(w, h);
  int vx = int(int64_t(std::max(px, 0)) * w / m.width);
  int vy = int(int64_t(std::max(py, 0)) * h / m.height);
  if (m.layout == VideoLayout::Text) {
    // Snaps to a cell corner: py 250 of 400 becomes 125, then 120.
    int cell = 640 / m.columns;
    vx -= vx % cell;
    vy -= vy % 8;
  }
  x_ = uint16_t(std::min(vx, 0xFFFF));
  y_ = uint16_t(std::min(vy, 0xFFFF));
  clamp();
}

void Mouse::screen_position(int& px, int& py) const {
  const VideoMode& m = pc_.video.mode();
  int w, h;
  virtual_size(w, h);
  px = int(int64_t(x_) * m.width / w);
  py = int(int64_t(y_) * m.height / h);
}

}  // namespace zrk
