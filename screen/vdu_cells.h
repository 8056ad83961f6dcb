// The VDU driver's cells inside the workspace's VDU state block (&338-&363),
// and the screen cells around it.
#pragma once
#include <cstdint>

namespace zrk::vdu {

constexpr uint16_t page_counter = 0x338;     // 0: paged mode off; else bit 7 and scrolls left
constexpr uint16_t text_win_left = 0x339;
constexpr uint16_t text_win_top = 0x33A;
constexpr uint16_t text_win_right = 0x33B;
constexpr uint16_t text_win_bottom = 0x33C;
constexpr uint16_t text_attr = 0x33D;        // bits 0-3 fg, 4-6 bg, 7 flash
constexpr uint16_t queue = 0x33E;            // parameter bytes; the last lands at &346
constexpr uint16_t queue_end = 0x347;        // one past the last parameter
constexpr uint16_t code = 0x347;
constexpr uint16_t pending = 0x348;
constexpr uint16_t gcol_bg = 0x349;
constexpr uint16_t gcol_fg = 0x34A;
constexpr uint16_t mode_class = 0x34B;
constexpr uint16_t bg_plot_masks = 0x34C;    // XOR byte, then OR byte
constexpr uint16_t fg_plot_masks = 0x34E;
constexpr uint16_t gorigin_x = 0x350;        // signed, graphics units
constexpr uint16_t gorigin_y = 0x352;
constexpr uint16_t gcursor_x = 0x354;        // biased pixel coordinates (+&8000)
constexpr uint16_t gcursor_y = 0x356;
constexpr uint16_t gprev_x = 0x358;
constexpr uint16_t gprev_y = 0x35A;
constexpr uint16_t gwin_left = 0x35C;
constexpr uint16_t gwin_top = 0x35E;
constexpr uint16_t gwin_right = 0x360;
constexpr uint16_t gwin_bottom = 0x362;

constexpr uint16_t kBias = 0x8000;

// The n-th parameter (from 0) of a code that takes count parameters.
constexpr uint16_t param(int count, int n) { return uint16_t(queue_end - count + n); }

}  // namespace zrk::vdu
