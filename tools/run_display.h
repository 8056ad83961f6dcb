// The display of one run: which one, opened in the thread that runs the
// program, and the text it leaves on stdout when it goes away.
#pragma once
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "tools/host_options.h"

namespace zrk {

class PC;

// Opens the display asked for: a window, the terminal (live when stdin is a
// terminal too) or none (the transcript on stdout). Automatic takes the
// window when one can be opened, else the terminal when stdout is one, else
// none. False, with reason, when an explicit choice cannot be had.
bool open_display(PC& pc, const HostOptions& options, const std::string& title,
                  std::unique_ptr<HostDisplay>& display, Display& shown, std::string& reason);

// What a display leaves behind when it goes away, as DOS leaves its console:
// the lines of a text-mode screen with trailing blank lines dropped; "" for
// a graphics mode or a blank screen.
std::string final_screen_text(PC& pc);

}  // namespace zrk
