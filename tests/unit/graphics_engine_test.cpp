#include "screen_fixture.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/errors.h"
#include "graphics/coords.h"

namespace zrk::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Drawing in MODE 16 unless a test switches; pixel helpers in screen pixels.
class DrawingEngine : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mode(16);
    gcol(0, 15);
  }
  PixelSet pixels_of(uint8_t colour) {
    PixelSet s;
    const VideoMode& m = pc->video.mode();
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (pixel(x, y) == colour) s.emplace(x, y);
    return s;
  }
  // Screen pixel (x, y) of a 350-line mode to graphics units.
  static int ux(int x) { return x * 2; }
  static int uy(int y) { return (349 - y) * 4; }
  void move_px(int x, int y) { move(ux(x), uy(y)); }
  void plot_px(int k, int x, int y) { plot(k, ux(x), uy(y)); }
  // VDU 24 from screen pixels (inclusive).
  void window_px(int left, int top, int right, int bottom) {
    const int l = ux(left), b = uy(bottom), r = ux(right), t = uy(top);
    vdu({24, l & 255, l >> 8, b & 255, b >> 8, r & 255, r >> 8, t & 255, t >> 8});
  }
  // Pixels a 4-connected fill from (x, y) reaches over pixels where
  // over(colour) holds.
  template <class Over>
  PixelSet reference_fill(int x, int y, Over over) {
    const VideoMode& m = pc->video.mode();
    PixelSet seen;
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
      auto [px, py] = todo.back();
      todo.pop_back();
      if (px < 0 || py < 0 || px >= m.width || py >= m.height) continue;
      if (seen.count({px, py}) || !over(pixel(px, py))) continue;
      seen.emplace(px, py);
      todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return seen;
  }
  struct Box { int left, top, right, bottom; };
  static Box bounds(const PixelSet& s) {
    Box b{1 << 20, 1 << 20, -1, -1};
    for (auto [x, y] : s) {
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
    return b;
  }
};

TEST_F(DrawingEngine, RectangleIncludesAllFourEdges) {
  move(10, 10);
  plot(101, 50, 50);
  const PixelSet s = pixels_of(15);
  EXPECT_EQ(s.size(), 21u * 11u);
  const Box b = bounds(s);
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.right, 25);
  EXPECT_EQ(b.top, 337);
  EXPECT_EQ(b.bottom, 347);
  // The opposite corner order covers the same pixels: XOR removes them all.
  gcol(3, 15);
  move(50, 50);
  plot(101, 10, 10);
  EXPECT_EQ(count_pixels(15), 0);
}

TEST_F(DrawingEngine, TriangleIncludesItsCorners) {
  move(0, 0);
  move(100, 0);
  plot(85, 50, 50);
  const PixelSet s = pixels_of(15);
  for (auto corner : {std::make_pair(0, 349), std::make_pair(50, 349), std::make_pair(25, 337)})
    EXPECT_TRUE(s.count(corner)) << corner.first << "," << corner.second;
  const Box b = bounds(s);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 50);
  EXPECT_EQ(b.top, 337);
  EXPECT_EQ(b.bottom, 349);
  // Rows widen steadily towards the base.
  int previous_width = 0;
  for (int y = 337; y <= 349; ++y) {
    int width = 0;
    for (int x = 0; x <= 50; ++x) width += s.count({x, y}) ? 1 : 0;
    EXPECT_GE(width, previous_width) << y;
    previous_width = width;
  }
  EXPECT_EQ(previous_width, 51);
}

TEST_F(DrawingEngine, ParallelogramFromThreeCorners) {
  // An upright one fills its bounding box exactly.
  move_px(10, 40);
  move_px(60, 40);
  plot_px(117, 60, 10);
  EXPECT_EQ(count_pixels(15), 51 * 31);
  EXPECT_EQ(bounds(pixels_of(15)).left, 10);
  // A slanted one has all four corners: (100,10) (150,10) (170,40) (120,40).
  gcol(0, 2);
  move_px(100, 10);
  move_px(150, 10);
  plot_px(117, 170, 40);
  const PixelSet s = pixels_of(2);
  for (auto c : {std::make_pair(100, 10), std::make_pair(150, 10), std::make_pair(170, 40),
                 std::make_pair(120, 40)})
    EXPECT_TRUE(s.count(c)) << c.first << "," << c.second;
  EXPECT_EQ(bounds(s).left, 100);
  EXPECT_EQ(bounds(s).right, 170);
  EXPECT_NEAR(double(s.size()), 51.0 * 31.0, 40.0);
}

TEST_F(DrawingEngine, LinesHaveOnePixelPerMajorStepAndBothEnds) {
  struct Case { int x0, y0, x1, y1; };
  for (Case c : {Case{10, 20, 110, 50}, Case{110, 50, 10, 20}, Case{300, 300, 310, 100},
                 Case{200, 10, 100, 110}, Case{50, 60, 50, 60}, Case{5, 5, 400, 5}}) {
    vdu({16});  // CLG
    move_px(c.x0, c.y0);
    plot_px(5, c.x1, c.y1);
    const PixelSet s = pixels_of(15);
    const int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
    EXPECT_EQ(int(s.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(s.count({c.x0, c.y0}));
    EXPECT_TRUE(s.count({c.x1, c.y1}));
    for (auto [x, y] : s) {
      // Every pixel lies within half a pixel of the ideal line along the minor axis.
      if (dx >= dy && dx > 0) {
        const double ideal = c.y0 + double(c.y1 - c.y0) * (x - c.x0) / (c.x1 - c.x0);
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
      } else if (dy > 0) {
        const double ideal = c.x0 + double(c.x1 - c.x0) * (y - c.y0) / (c.y1 - c.y0);
        EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << x << "," << y;
      }
    }
  }
}

TEST_F(DrawingEngine, DotPatternsFollowTheDrawingDirection) {
  struct Case { int k, x0, x1; const char* row; };  // row: pixels 10..21
  for (Case c : {Case{21, 10, 21, "X.X.X.X.X.X."}, Case{21, 21, 10, ".X.X.X.X.X.X"},
                 Case{37, 10, 21, "XXX.XXX.XXX."}, Case{37, 21, 10, ".XXX.XXX.XXX"},
                 Case{53, 10, 21, "XXX..X..XXX."}, Case{5, 21, 10, "XXXXXXXXXXXX"}}) {
    vdu({16});
    move_px(c.x0, 100);
    plot_px(c.k, c.x1, 100);
    std::string got;
    for (int x = 10; x <= 21; ++x) got += pixel(x, 100) == 15 ? 'X' : '.';
    EXPECT_EQ(got, c.row) << "PLOT " << c.k << " from " << c.x0;
  }
}

TEST_F(DrawingEngine, SecondPlotOfTheEndPoint) {
  gcol(3, 15);
  move_px(10, 100);
  plot_px(13, 20, 100);
  EXPECT_EQ(pixel(20, 100), 0);
  EXPECT_EQ(pixel(19, 100), 15);
  EXPECT_EQ(count_pixels(15), 10);
  vdu({16});
  gcol(0, 15);
  move_px(10, 100);
  plot_px(13, 20, 100);
  EXPECT_EQ(pixel(20, 100), 15);
  EXPECT_EQ(count_pixels(15), 11);
}

TEST_F(DrawingEngine, LinesAreClippedToTheWindow) {
  window_px(100, 100, 200, 200);
  // One end inside: the line stops exactly at the edge.
  move_px(150, 150);
  plot_px(5, 900, 150);
  EXPECT_EQ(count_pixels(15), 51);
  EXPECT_EQ(pixel(200, 150), 15);
  // Both ends outside, crossing the window diagonally.
  gcol(0, 2);
  move_px(20, 20);
  plot_px(5, 300, 300);
  const PixelSet s = pixels_of(2);
  const Box b = bounds(s);
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 200);
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.bottom, 200);
  EXPECT_EQ(s.size(), 101u);
  // Both ends beyond the same edge: nothing.
  gcol(0, 3);
  move_px(50, 10);
  plot_px(5, 300, 20);
  EXPECT_EQ(count_pixels(3), 0);
  // A span that starts in the rightmost column writes that one pixel.
  gcol(0, 4);
  move_px(200, 120);
  plot_px(101, 400, 120);
  EXPECT_EQ(count_pixels(4), 1);
  EXPECT_EQ(pixel(200, 120), 4);
}

TEST_F(DrawingEngine, HorizontalLineFillsAndTheirEnds) {
  struct Case { int k, x, fg; int left, right; uint8_t colour; int count; };
  // Row 150 holds colour 15 at columns 100 and 200 and from 300 to 310.
  // Ends are (previous point, graphics cursor); count is of `colour` after.
  for (Case c : {Case{77, 150, 2, 101, 199, 2, 99}, Case{77, 100, 2, 101, 99, 2, 0},
                 Case{93, 305, 2, 305, 310, 2, 6}, Case{93, 150, 2, 150, 149, 2, 0},
                 Case{109, 305, 15, 306, 304, 2, 0}, Case{109, 305, 2, 0, 639, 2, 640},
                 Case{126, 300, 15, 300, 310, 15, 2}, Case{126, 299, 15, 299, 298, 15, 13}}) {
    gcol(0, 15);
    vdu({16});
    move_px(100, 150);
    plot_px(69, 100, 150);
    plot_px(69, 200, 150);
    move_px(300, 150);
    plot_px(5, 310, 150);
    gcol(0, c.fg);
    plot_px(c.k, c.x, 150);
    EXPECT_EQ(cell16(vdu::gprev_x), 0x8000 + c.left) << "PLOT " << c.k << " at " << c.x;
    EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + c.right) << "PLOT " << c.k << " at " << c.x;
    EXPECT_EQ(cell16(vdu::gprev_y), 0x8000 + 150);
    EXPECT_EQ(count_pixels(c.colour), c.count) << "PLOT " << c.k << " at " << c.x;
  }
}

TEST_F(DrawingEngine, LineFillOutsideTheWindowChangesNothing) {
  window_px(100, 100, 200, 200);
  move_px(20, 30);
  plot_px(77, 50, 150);
  EXPECT_EQ(count_pixels(15), 0);
  // The history moved on as for every PLOT, and the fill left it alone.
  EXPECT_EQ(cell16(vdu::gprev_x), 0x8000 + 20);
  EXPECT_EQ(cell16(vdu::gprev_y), 0x8000 + 30);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 50);
}

using FloodFill = DrawingEngine;

TEST_F(FloodFill, FillsExactlyTheEnclosedAreaAroundConcaveCorners) {
  // A closed outline shaped like a comb: three teeth hanging down.
  const int pts[][2] = {{100, 100}, {300, 100}, {300, 250}, {260, 250}, {260, 150},
                        {230, 150}, {230, 250}, {170, 250}, {170, 140}, {140, 140},
                        {140, 250}, {100, 250}, {100, 100}};
  move_px(pts[0][0], pts[0][1]);
  for (auto& p : pts) plot_px(5, p[0], p[1]);
  // A loose dot inside must stay, and the fill goes around it.
  plot_px(69, 200, 120);
  const PixelSet want = reference_fill(120, 200, [](uint8_t c) { return c == 0; });
  gcol(0, 4);
  plot_px(133, 120, 200);
  EXPECT_EQ(pixels_of(4), want);
  EXPECT_EQ(pixel(200, 120), 15);
  EXPECT_EQ(pixel(50, 50), 0);
  EXPECT_EQ(cell16(vdu::gprev_y), 0x8000 + 200);
}

TEST_F(FloodFill, FillUpToTheForegroundColour) {
  // An outline in colour 1 around blocks of other colours.
  gcol(0, 1);
  move_px(100, 100);
  for (auto p : {std::make_pair(250, 100), std::make_pair(250, 200), std::make_pair(100, 200),
                 std::make_pair(100, 100)})
    plot_px(5, p.first, p.second);
  gcol(0, 3);
  move_px(120, 120);
  plot_px(101, 140, 140);
  gcol(0, 15);
  move_px(200, 150);
  plot_px(101, 240, 160);
  move_px(300, 150);
  plot_px(101, 310, 160);  // outside the outline
  const PixelSet want = reference_fill(110, 190, [](uint8_t c) { return c != 1; });
  gcol(0, 1);
  plot_px(141, 110, 190);
  const PixelSet after = pixels_of(1);
  for (auto p : want) EXPECT_TRUE(after.count(p)) << p.first << "," << p.second;
  EXPECT_EQ(after.size(), want.size() + 2 * 151 + 2 * 99);  // the fill and the outline
  EXPECT_EQ(pixel(305, 155), 15);
  EXPECT_EQ(pixel(50, 50), 0);
}

TEST_F(FloodFill, FillThatChangesNothingEndsWithNoRoom) {
  try {
    plot_px(128, 320, 175);
    ADD_FAILURE() << "PLOT 128 returned";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kNoRoom);
  }
  EXPECT_EQ(count_pixels(0), 640 * 350);
}

TEST_F(FloodFill, EscapeStopsAFill) {
  in.ws[cell::sys_flags] |= cell::flag_escape_pending;
  gcol(0, 2);
  plot_px(133, 320, 175);
  EXPECT_EQ(count_pixels(2), 0);
}

TEST_F(DrawingEngine, CircleRadiusIsEvenAndCentredBetweenPixels) {
  mode(18);
  gcol(0, 15);
  const int cx = 320, cy = 240;
  move(cx * 2, (479 - cy) * 2);
  plot(149, cx * 2 + 102, (479 - cy) * 2);
  const PixelSet s = pixels_of(15);
  const Box b = bounds(s);
  EXPECT_EQ(b.left, cx - 51);
  EXPECT_EQ(b.right, cx + 50);
  EXPECT_EQ(b.top, cy - 51);
  EXPECT_EQ(b.bottom, cy + 50);
  for (auto [x, y] : s) {
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    EXPECT_NEAR(d, 50.5, 1.0) << x << "," << y;
  }
  // The disc of the same radius covers the outline's inside.
  gcol(0, 2);
  move(cx * 2, (479 - cy) * 2);
  plot(157, cx * 2 + 102, (479 - cy) * 2);
  const PixelSet disc = pixels_of(2);
  EXPECT_EQ(bounds(disc).left, cx - 51);
  EXPECT_EQ(bounds(disc).bottom, cy + 50);
  for (int y = cy - 45; y <= cy + 45; ++y)
    for (int x = cx - 45; x <= cx + 45; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 48) {
        EXPECT_TRUE(disc.count({x, y})) << x << "," << y;
      }
}

TEST_F(DrawingEngine, CircleInTallRowModesIsRoundInUnitsAndNeverWritesAPixelTwice) {
  gcol(3, 15);  // XOR: a pixel written twice would vanish
  const int cx = 320, cy = 175;
  move_px(cx, cy);
  plot(149, ux(cx) + 160, uy(cy));  // 80 pixels right
  const PixelSet s = pixels_of(15);
  const Box b = bounds(s);
  EXPECT_EQ(b.left, cx - 81);
  EXPECT_EQ(b.right, cx + 80);
  EXPECT_EQ(b.top, cy - 41);  // row offsets halved
  EXPECT_EQ(b.bottom, cy + 40);
  // Every row between the top and the bottom has pixels on both sides.
  for (int y = b.top; y <= b.bottom; ++y) {
    bool left = false, right = false;
    for (auto [x, py] : s)
      if (py == y) (x < cx ? left : right) = true;
    EXPECT_TRUE(left && right) << y;
  }
}

TEST_F(DrawingEngine, CirclesAreClippedAlsoWithTheCentreOutside) {
  window_px(100, 100, 200, 200);
  move_px(90, 150);
  plot_px(157, 140, 150);
  move_px(90, 150);
  plot_px(149, 150, 150);
  const PixelSet s = pixels_of(15);
  ASSERT_FALSE(s.empty());
  const Box b = bounds(s);
  EXPECT_GE(b.left, 100);
  EXPECT_LE(b.right, 200);
  EXPECT_GE(b.top, 100);
  EXPECT_LE(b.bottom, 200);
}

TEST_F(DrawingEngine, ClgAppliesTheBackgroundAction) {
  gcol(0, 130);
  vdu({16});
  EXPECT_EQ(count_pixels(2), 640 * 350);
  window_px(0, 0, 99, 9);
  gcol(3, 129);
  vdu({16});
  EXPECT_EQ(count_pixels(3), 100 * 10);
  EXPECT_EQ(pixel(100, 0), 2);
}

TEST_F(DrawingEngine, EgaRegistersAreResetAfterDrawing) {
  pc->video.set_seq(Video::kMapMask, 0x03);
  pc->video.set_gc(Video::kDataRotate, 0x18);
  move(0, 0);
  plot(5, 100, 100);
  EXPECT_EQ(pc->video.seq(Video::kMapMask), 0x0F);
  EXPECT_EQ(pc->video.gc(Video::kDataRotate), 0x00);
}

TEST_F(DrawingEngine, CgaLayouts) {
  // Four colours: 2 bits a pixel, two interleaved banks; columns count 640 across.
  mode(1);
  gcol(0, 1);
  move(0, 796);
  plot(101, 63, 799);  // row 0, columns 0-31: real pixels 0-15
  EXPECT_EQ(pc->memory()[0xB8000], 0xAA);
  EXPECT_EQ(pc->memory()[0xB8003], 0xAA);
  EXPECT_EQ(pc->memory()[0xB8004], 0x00);
  EXPECT_EQ(pc->memory()[0xBA000], 0x00);  // row 1 lies in the second bank
  EXPECT_EQ(point(in, 10, 798), 1);
  mode(1);
  gcol(0, 2);
  move(0, 0);
  plot(5, 1279, 799);
  EXPECT_EQ(count_pixels(1), 320);  // logical 2 is CGA value 1
  // A line's length is the halved difference of its 640-based columns:
  // from column 1 to column 4 is two real pixels.
  gcol(0, 1);
  move(2, 400);
  plot(5, 8, 400);
  EXPECT_EQ(count_pixels(2), 2);
  EXPECT_EQ(pixel(0, 99), 2);
  EXPECT_EQ(pixel(1, 99), 2);
  gcol(0, 0);
  move(2, 400);
  plot(5, 8, 400);
  // Fill the part below the diagonal.
  const PixelSet below = reference_fill(319, 199, [](uint8_t c) { return c == 0; });
  gcol(0, 3);
  plot(133, 1279, 0);
  EXPECT_EQ(pixels_of(3), below);
  // Line fill ends in class 2 are whole real pixels: on a pixel that is
  // not background, the previous point is the next pixel's first column
  // and the cursor the previous pixel's.
  mode(1);
  gcol(0, 1);
  move(202, 400);
  plot(69, 202, 400);  // column 101: real pixel 50
  plot(77, 202, 400);
  EXPECT_EQ(cell16(vdu::gprev_x), 0x8000 + 102);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 98);
  plot(77, 180, 400);  // column 90 over the background up to the pixel
  EXPECT_EQ(cell16(vdu::gprev_x), 0x8000 + 0);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 98);
  EXPECT_EQ(count_pixels(2), 51);
  // Two colours: 1 bit a pixel.
  mode(0);
  gcol(0, 1);
  move(0, 792);
  plot(101, 1279, 795);  // row 1
  EXPECT_EQ(pc->memory()[0xBA000], 0xFF);
  EXPECT_EQ(pc->memory()[0xBA04F], 0xFF);
  EXPECT_EQ(pc->memory()[0xB8000], 0x00);
  EXPECT_EQ(point(in, 640, 793), 1);
  plot(133, 0, 0);  // row 1 walls row 0 off
  EXPECT_EQ(count_pixels(1), 640 * 199);
  EXPECT_EQ(pc->memory()[0xB8000], 0x00);
}

}  // namespace
}  // namespace zrk::test
