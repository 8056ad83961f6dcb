/*
 * Turns the display option into an open window, a terminal or the bare transcript, and supplies
 * the text left on stdout once that display has closed.
 */
#include "tools/run_display.h"

#include <unistd.h>

#include "platform/pc.h"

namespace zrk {

bool open_display(PC& pc, const HostOptions& options, const std::string& title,
                  std::unique_ptr<HostDisplay>& display, Display& shown, std::string& reason) {
  shown = choose_display(options.display);
  if (shown == Display::Window) {
    std::string why;
    display = open_window(pc, WindowSettings{title, options.scale, options.sound}, why);
    // Only an explicit request for a window fails here; Automatic falls back to the terminal or
    // the transcript, depending on whether stdout is a terminal.
    if (!display && options.display == Display::Window) {
      reason = "cannot open a window: " + why;
      return false;
    }
    if (!display) shown = isatty(STDOUT_FILENO) ? Display::Terminal : Display::None;
  }
  if (shown == Display::Terminal) {
    display = open_terminal(pc, isatty(STDIN_FILENO));
    if (!display) {
      reason = "--display terminal needs a terminal on stdout";
      return false;
    }
  }
  if (shown == Display::None) pc.transcript.set_output(stdout);
  return true;
}

std::string final_screen_text(PC& pc) {
  if (pc.video.is_graphics()) return "";
  std::string text = screen_text(pc);
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  text.resize(end);
  return text.empty() ? "" : text + "\n";
}

}  // namespace zrk
