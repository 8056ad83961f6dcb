// Host displays and screen pictures: the only code that uses SDL2 and libpng.
#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"

namespace zrk {

class PC;

// A display attaches itself to pc while it lives (pc.backend; live keyboard
// input when it has some). Open, use and destroy it in the thread that runs
// the program.
class HostDisplay : public Backend {
 public:
  // The run has ended: keeps the final screen up, with notice as the title,
  // until a key or the close button (at once when there is no way to).
  virtual void hold(const std::string& notice) = 0;
  // The user closed the display (the window's close button).
  virtual bool closed() const = 0;
};

struct WindowSettings {
  std::string title;
  int scale = 0;  // 0: the largest of 1 and 2 that fits the display
  bool sound = true;
};

// nullptr, with reason set, when no window can be opened.
std::unique_ptr<HostDisplay> open_window(PC& pc, const WindowSettings& settings,
                                         std::string& reason);
// The screen in the terminal on stdout (which must be one). live: keys and
// the mouse come from the terminal on stdin; otherwise it only shows.
std::unique_ptr<HostDisplay> open_terminal(PC& pc, bool live);

// PNG of the current screen: its own pixels, or (four_by_three) scaled to
// the 4:3 shape the window shows, scale times 640 x 480.
bool write_screenshot(PC& pc, const char* path, bool four_by_three = false, int scale = 2);
bool write_screen_text(PC& pc, const char* path);  // the characters on the screen, as UTF-8 lines
// The screen as text: one UTF-8 line per row, trailing spaces dropped.
// Graphics modes are read by matching the glyphs of each cell.
std::string screen_text(PC& pc);

}  // namespace zrk
