// Host backends and screen pictures: the only code that uses SDL2 and libpng.
#pragma once
#include <memory>

#include "platform/backend.h"

namespace zrk {

class PC;

std::unique_ptr<Backend> make_window_backend(PC& pc, int scale, bool sound);
std::unique_ptr<Backend> make_terminal_backend(PC& pc);
bool write_screenshot(PC& pc, const char* path);   // PNG of the current screen
bool write_screen_text(PC& pc, const char* path);  // the characters on the screen, as UTF-8 lines

}  // namespace zrk
