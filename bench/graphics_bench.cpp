// Drawing speed in pixels per second: a full-screen PLOT 101 rectangle, a
// flood fill of the whole screen and lines across it, in MODE 16 and 18.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/interp.h"
#include "platform/pc.h"
#include "screen/vdu.h"
#include "system/install.h"

namespace zrk {
namespace {

using Clock = std::chrono::steady_clock;

// A machine and interpreter of its own for each run, driven through the VDU byte stream.
struct Bench {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  // Bound to *pc, so pc has to be declared, and thereby constructed, first.
  Interp in{*pc};

  Bench() {
    std::memset(in.ws.overwrite(0, 0x10000), 0, 0x10000);
    in.set_word(cell::free_ptr, 0x2000);
    install_handlers(in);
    vdu_take_over_screen(in);
  }
  void vdu(std::initializer_list<int> bytes) {
    for (int b : bytes) vdu_write(in, uint8_t(b));
  }
  // Coordinates go low byte first: 1279 is sent as 255, 4.
  void plot(int k, int x, int y) { vdu({25, k, x & 255, (x >> 8) & 255, y & 255, (y >> 8) & 255}); }
};

template <class Body>
double seconds(Body body) {
  const auto start = Clock::now();
  body();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void report(const char* what, double pixels, double s) {
  std::printf("%-44s %10.1f Mpixel/s\n", what, pixels / s / 1e6);
}

// top_unit is the highest y in graphics units, not pixels: 1399 over 350 rows is 4 units a row,
// 959 over 480 rows is 2. The width is 1280 units in both modes, 2 to a pixel.
void run(int mode, int width, int height, int top_unit) {
  Bench b;
  b.vdu({22, mode});
  char name[64];
  const double screen = double(width) * height;

  const int rectangles = 400;
  const double rect_s = seconds([&] {
    for (int i = 0; i < rectangles; ++i) {
      b.vdu({18, 0, i & 15});
      b.plot(4, 0, 0);
      b.plot(101, 1279, top_unit);
    }
  });
  std::snprintf(name, sizeof name, "MODE %d full-screen PLOT 101 rectangle", mode);
  report(name, screen * rectangles, rect_s);

  const int fills = 40;
  double fill_s = 0;
  for (int i = 0; i < fills; ++i) {
    // Clearing to background colour 0 happens outside the timed call. The fill colours run from 1
    // to 15, so a fill always differs from the background it has to replace.
    b.vdu({18, 0, 128, 16});
    b.vdu({18, 0, 1 + i % 15});
    fill_s += seconds([&] { b.plot(133, 640, top_unit / 2); });
  }
  // The last fill must have covered every pixel.
  const uint8_t colour = uint8_t(1 + (fills - 1) % 15);
  // With 40 fills the last colour is 1 + 39 % 15 = 10. A shortfall is printed but does not stop
  // the run or change the exit status.
  int covered = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) covered += b.pc->video_bios.read_pixel(0, uint16_t(x), uint16_t(y)) == colour;
  if (covered != width * height) std::printf("flood fill covered %d of %d pixels\n", covered, width * height);
  std::snprintf(name, sizeof name, "MODE %d whole-screen flood fill (PLOT 133)", mode);
  report(name, screen * fills, fill_s);

  // Lines from the edges through the screen: x-major and y-major mixed.
  double pixels = 0;
  const int lines = 20000;
  const double line_s = seconds([&] {
    for (int i = 0; i < lines; ++i) {
      // Both ends are mirrored, so the lines cross near the centre; odd and even lines run in
      // opposite vertical directions.
      const int x0 = (i * 37) % 1280, x1 = 1279 - x0;
      const int y0 = (i & 1) ? 0 : top_unit, y1 = top_unit - y0;
      b.vdu({18, 0, i & 15});
      b.plot(4, x0, y0);
      b.plot(5, x1, y1);
    }
  });
  // Pixels are counted after the timing so that the sum costs nothing there. The x0 formula must
  // stay the same as in the drawing loop.
  for (int i = 0; i < lines; ++i) {
    const int x0 = (i * 37) % 1280, x1 = 1279 - x0;
    // Halving turns units into pixels, and a line has one pixel per step of its longer axis plus
    // one. For i = 0 dx is 639, which makes 640 pixels in either mode.
    const int dx = std::abs((x1 >> 1) - (x0 >> 1));
    pixels += std::max(dx, height - 1) + 1;
  }
  std::snprintf(name, sizeof name, "MODE %d lines corner to corner (PLOT 5)", mode);
  report(name, pixels, line_s);
}

}  // namespace
}  // namespace zrk

int main() {
  zrk::run(16, 640, 350, 1399);
  zrk::run(18, 640, 480, 959);
  return 0;
}
