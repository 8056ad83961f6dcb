#include "graphics/fills.h"

#include <algorithm>

#include "core/interp.h"
#include "core/poll.h"
#include "core/stack_space.h"
#include "core/workspace_map.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

struct Rule {
  bool both_ways;
  bool background;  // compare with gcol_bg, else gcol_fg
  bool want_equal;
};

Rule rule_of(LineFill kind) {
  switch (kind) {
    case LineFill::BackgroundBothWays: return {true, true, true};
    case LineFill::NotBackgroundRight: return {false, true, false};
    case LineFill::NotForegroundBothWays: return {true, false, false};
    case LineFill::ForegroundRight: return {false, false, true};
  }
  return {false, false, false};
}

uint8_t rule_colour(Interp& in, const Rule& r) {
  return in.ws[r.background ? vdu::gcol_bg : vdu::gcol_fg];
}

// Right end of a rightward scan from x: the pixel before the first one
// that does not match, or the end of the byte of the window's right edge.
int right_end(Interp& in, const Canvas& c, int row, int x, const Rule& r) {
  int end = c.scan_right(row, x, rule_colour(in, r), r.want_equal, c.right()) - 1;
  end = std::min(end, c.right());
  if (c.mode_class() == 2) end = (end - 1) & ~1;
  return end;
}

int left_end(Interp& in, const Canvas& c, int row, int x, const Rule& r) {
  int end = c.scan_left(row, x, rule_colour(in, r), r.want_equal, c.left()) + 1;
  end = std::max(end, c.left());
  if (c.mode_class() == 2) end = (end + 1) & ~1;
  return end;
}

bool escape_pending(Interp& in) {
  escape_lookahead(in);
  return in.flags() & cell::flag_escape_pending;
}

// A flood-fill level on the control stack: its point, its run, the row
// being scanned (0 above, 1 below) and the column the scan has reached.
namespace frame {
constexpr uint16_t x = 0, y = 2, left = 4, right = 6, scan = 8, phase = 10;
constexpr uint16_t size = 12;
}  // namespace frame

}  // namespace

bool line_fill(Interp& in, Canvas& c, LineFill kind, Point p, int& left, int& right) {
  if (!c.inside(p)) return false;
  const Rule r = rule_of(kind);
  in.set_word(vdu::gprev_y, uint16_t(p.y + vdu::kBias));
  left = r.both_ways ? left_end(in, c, p.y, p.x, r) : p.x;
  right = right_end(in, c, p.y, p.x, r);
  in.set_word(vdu::gprev_x, uint16_t(left + vdu::kBias));
  in.set_word(vdu::gcursor_x, uint16_t(right + vdu::kBias));
  if (c.has_masks()) c.span(p.y, left, right);
  return true;
}

void flood_fill(Interp& in, Canvas& c, bool over_background, Point start) {
  const LineFill run_kind =
      over_background ? LineFill::BackgroundBothWays : LineFill::NotForegroundBothWays;
  const Rule skip = rule_of(over_background ? LineFill::NotBackgroundRight : LineFill::ForegroundRight);
  const int step = c.pixel_step();
  const uint16_t base = in.sp;

  auto at = [&](uint16_t field) { return uint16_t(in.sp + field); };
  auto get = [&](uint16_t field) { return int(int16_t(in.word(at(field)))); };
  auto put = [&](uint16_t field, int v) { in.set_word(at(field), uint16_t(v)); };
  auto push = [&](Point p) {
    stack_space_check(in);
    in.sp = uint16_t(in.sp - frame::size);
    put(frame::x, p.x);
    put(frame::y, p.y);
    put(frame::phase, -1);
  };

  push(start);
  int reported = 0;
  bool returning = false;
  for (;;) {
    if (returning) {
      in.sp = uint16_t(in.sp + frame::size);
      if (in.sp == base) break;
      // Continue the parent's scan one pixel past the child's run.
      const int resume = std::max(reported, get(frame::scan)) + step;
      put(frame::scan, resume);
      returning = false;
    } else if (get(frame::phase) < 0) {
      const Point p{get(frame::x), get(frame::y)};
      int l = 0, r = 0;
      if (escape_pending(in) || !line_fill(in, c, run_kind, p, l, r)) {
        reported = c.right();
        returning = true;
        continue;
      }
      if (r < l) {
        reported = r;
        returning = true;
        continue;
      }
      put(frame::left, l);
      put(frame::right, r);
      put(frame::scan, l);
      put(frame::phase, 0);
    }
    // Scan the row above (phase 0), then the row below (phase 1).
    const int phase = get(frame::phase);
    const int row = get(frame::y) + (phase == 0 ? -1 : 1);
    const int right = get(frame::right);
    int x = get(frame::scan);
    if (row < c.top() || row > c.bottom())
      x = right + 1;
    else if (x <= right)
      x = right_end(in, c, row, x, skip) + step;
    if (x > right) {
      if (phase == 0) {
        put(frame::phase, 1);
        put(frame::scan, get(frame::left));
      } else {
        reported = right;
        returning = true;
      }
      continue;
    }
    put(frame::scan, x);
    push({x, row});
  }
  in.set_word(vdu::gprev_y, uint16_t(start.y + vdu::kBias));
}

}  // namespace zrk
