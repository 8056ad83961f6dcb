// Host backends and screen pictures: the only code that uses SDL2 and libpng.
#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"

namespace zrk {

class PC;

// A backend attaches itself to pc while it lives (pc.backend, live keyboard
// input). nullptr: no display (no window system, or not a terminal).
std::unique_ptr<Backend> make_window_backend(PC& pc, int scale, bool sound);
std::unique_ptr<Backend> make_terminal_backend(PC& pc);
bool write_screenshot(PC& pc, const char* path);   // PNG of the current screen
bool write_screen_text(PC& pc, const char* path);  // the characters on the screen, as UTF-8 lines
// The screen as text: one UTF-8 line per row, trailing spaces dropped.
// Graphics modes are read by matching the glyphs of each cell.
std::string screen_text(PC& pc);

}  // namespace zrk
