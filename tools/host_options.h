// The host options of zrk and of bound programs, and the DOS command tail
// made of the other words.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace zrk {

enum class Display { Automatic, None, Terminal, Window };

struct HostOptions {
  Display display = Display::Automatic;
  std::string drive;  // empty: the current folder
  bool has_keys = false;
  std::string keys;            // key script (--keys)
  std::string screenshot;      // PNG written at exit, the screen's own pixels
  std::string screenshot_4x3;  // PNG written at exit, the window's 4:3 shape
  std::string screen_text;     // screen characters written at exit
  std::string printer;         // file that receives printer output
  int scale = 0;               // 0: fit the display
  bool sound = true;
  // Keep the window open when the program ends (unset: the caller's default).
  std::optional<bool> hold;
  bool shell = true;                                     // the command processor runs host commands
  uint32_t idle_exit_ms = Keyboard::kDefaultIdleExitMs;  // idle rule; 0: never
  bool help = false;
  bool version = false;
  std::vector<std::string> tail;  // words of the DOS command tail
};

// Arguments that begin with "--" are host options ("--name value" or
// "--name=value"), as are -h and -V; every other word, and everything
// after a bare "--", goes to the tail. A key script is checked here.
// Returns an error message, or "" when all is well.
std::string parse_host_options(const std::vector<std::string>& args, HostOptions& out);

// Whether --NAME is an option followed by a value.
bool option_takes_value(const std::string& name);
// Index of the first argument that is neither an option nor an option's
// value (the program of `zrk run`), or args.size() when there is none.
size_t find_program_argument(const std::vector<std::string>& args);

// The tail words joined by single spaces; "" when they do not fit in the
// 126 characters of a DOS command tail (error set).
std::string dos_tail(const std::vector<std::string>& words, std::string& error);

// The display to try first: as asked, or for Automatic the window when a
// display is named (DISPLAY, WAYLAND_DISPLAY), else the terminal when
// stdout is one, else none.
Display choose_display(Display asked);

// The options part of the usage text.
const char* host_options_help();

}  // namespace zrk
