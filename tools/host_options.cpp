/*
 * Sorts command-line words into host options and words of the DOS command tail, and helps callers
 * act on both. parse_host_options makes one pass from left to right, writes into the caller's
 * HostOptions as it goes and stops at the first error, so the struct may be partly filled by then.
 * find_program_argument walks the words by the same value rule, taken from option_takes_value, so
 * that both agree on which word belongs to an option. The collected tail words are joined and
 * checked later by dos_tail, and choose_display settles an Automatic display from the environment.
 */
#include "tools/host_options.h"

#include <unistd.h>

#include <cstdlib>

namespace zrk {

namespace {

constexpr size_t kMaxTail = 126;  // with its CR it fills the prefix from &81 to &FF

bool parse_display(const std::string& v, Display& d) {
  if (v == "none")
    d = Display::None;
  else if (v == "terminal")
    d = Display::Terminal;
  else if (v == "window")
    d = Display::Window;
  else
    return false;
  return true;
}

// Two digits at most reach atoi, so it cannot overflow: "16" passes, while "0" and "17" fail the
// range test. scale is overwritten even when that test fails.
bool parse_scale(const std::string& v, int& scale) {
  if (v.empty() || v.size() > 2) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  scale = std::atoi(v.c_str());
  return scale >= 1 && scale <= 16;
}

// Seconds, a whole or decimal number from 0 to a day.
bool parse_seconds(const std::string& v, uint32_t& ms) {
  // Keeps out signs, exponents, "inf" and "nan", which strtod would accept.
  if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789.") != std::string::npos)
    return false;
  char* end = nullptr;
  const double seconds = std::strtod(v.c_str(), &end);
  // A second dot, as in "1.2.3", stops strtod early, so end does not reach the terminator and the
  // text is refused; a lone "." fails the same way.
  if (*end != '\0' || !(seconds >= 0 && seconds <= 86400)) return false;
  // Adding 0.5 rounds to the nearest millisecond: "1.5" gives 1500. The upper limit, 86400
  // seconds, gives 86400000, which fits in 32 bits.
  ms = uint32_t(seconds * 1000 + 0.5);
  return true;
}

}  // namespace

// A name added here needs its own branch in parse_host_options, whose last branch takes whatever
// is left as the printer file.
bool option_takes_value(const std::string& name) {
  static const char* const kWithValue[] = {"display",    "drive",          "keys",
                                           "screenshot", "screenshot-4x3", "screen-text",
                                           "scale",      "printer",        "idle-exit"};
  for (const char* k : kWithValue)
    if (name == k) return true;
  return false;
}

// For "--scale 2 GAME.BAS" the 2 is skipped as a value and the result is index 2; with "--scale=2"
// no extra word is skipped. A lone "-" counts as a program, since it lacks the second dash.
size_t find_program_argument(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    if (a == "-h" || a == "-V") continue;
    if (a.rfind("--", 0) != 0) return i;
    if (a.find('=') == std::string::npos && option_takes_value(a.substr(2))) ++i;
  }
  return args.size();
}

std::string parse_host_options(const std::vector<std::string>& args, HostOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      // Words after the bare "--" are copied unparsed, so even "--help" can reach the program.
      out.tail.insert(out.tail.end(), args.begin() + long(i) + 1, args.end());
      break;
    }
    if (a == "-h" || a == "-V") {
      (a == "-h" ? out.help : out.version) = true;
      continue;
    }
    // Words with a single dash, other than -h and -V, are tail words and not errors.
    if (a.rfind("--", 0) != 0) {
      out.tail.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    bool has_value = false;
    // Only the first "=" splits, so "--keys=A=B" gives the name "keys" and the value "A=B".
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    }
    // For options without a value: sets target and returns "", or returns the error text and
    // leaves target alone.
    auto flag = [&](bool& target) {
      if (has_value) return "--" + name + " takes no value";
      target = true;
      return std::string();
    };
    if (name == "help") {
      if (auto e = flag(out.help); !e.empty()) return e;
      continue;
    }
    if (name == "version") {
      if (auto e = flag(out.version); !e.empty()) return e;
      continue;
    }
    if (name == "hold" || name == "no-hold") {
      // The local bool only lets flag refuse a value; the option's name decides the setting, so
      // the later of --hold and --no-hold wins.
      bool on = false;
      if (auto e = flag(on); !e.empty()) return e;
      out.hold = name == "hold";
      continue;
    }
    if (name == "no-sound") {
      bool off = false;
      if (auto e = flag(off); !e.empty()) return e;
      out.sound = false;
      continue;
    }
    if (name == "no-shell") {
      bool off = false;
      if (auto e = flag(off); !e.empty()) return e;
      out.shell = false;
      continue;
    }
    // Tested before a value is fetched, so that an unknown option is reported by name and does not
    // swallow the next word.
    if (!option_takes_value(name)) return "unknown option --" + name;
    if (!has_value) {
      if (i + 1 >= args.size()) return "--" + name + " needs a value";
      // The next word is taken as it stands, even when it begins with "--".
      value = args[++i];
    }
    if (name == "display") {
      if (!parse_display(value, out.display))
        return "--display must be none, terminal or window, not '" + value + "'";
    } else if (name == "drive") {
      if (value.empty()) return "--drive needs a folder";
      out.drive = value;
    } else if (name == "keys") {
      std::string error;
      // Parsed here only for its error, so a bad script is refused before a run starts; the text
      // itself is what gets stored.
      parse_key_script(value, true, &error);
      if (!error.empty()) return error;
      out.has_keys = true;
      out.keys = value;
    } else if (name == "screenshot") {
      out.screenshot = value;
    } else if (name == "screenshot-4x3") {
      out.screenshot_4x3 = value;
    } else if (name == "screen-text") {
      out.screen_text = value;
    } else if (name == "idle-exit") {
      if (!parse_seconds(value, out.idle_exit_ms))
        return "--idle-exit must be a number of seconds (0: never), not '" + value + "'";
    } else if (name == "scale") {
      if (!parse_scale(value, out.scale)) return "--scale must be a whole number from 1 to 16";
    } else {
      out.printer = value;
    }
  }
  return "";
}

// The words "A" and "B C" become "A B C". An empty result is also what no words give, so callers
// must look at error to tell failure.
std::string dos_tail(const std::vector<std::string>& words, std::string& error) {
  std::string tail;
  for (const std::string& w : words) {
    if (!tail.empty()) tail += ' ';
    tail += w;
  }
  // A carriage return marks the end of a DOS command tail, so one inside a word would cut the tail
  // short.
  for (char c : tail) {
    if (c == '\r' || c == '\n') {
      error = "the command tail may not contain line breaks";
      return "";
    }
  }
  if (tail.size() > kMaxTail) {
    error = "the command tail is longer than 126 characters";
    return "";
  }
  return tail;
}

Display choose_display(Display asked) {
  if (asked != Display::Automatic) return asked;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as unset. The window is only a first choice:
  // open_display falls back when it cannot be opened.
  if ((x && *x) || (wayland && *wayland)) return Display::Window;
  return isatty(STDOUT_FILENO) ? Display::Terminal : Display::None;
}

const char* host_options_help() {
  return "  --display none|terminal|window  where the screen goes (default: a window when\n"
         "                       one can be opened, else the terminal when stdout is one,\n"
         "                       else none: the transcript goes to stdout)\n"
         "  --hold, --no-hold    keep the window open when the program ends until a key\n"
         "                       or its close button (default: zrk run holds, a bound\n"
         "                       executable closes)\n"
         "  --drive DIR          host folder that is DOS drive C: (default: current folder)\n"
         "  --keys TEXT          key script (\\r Return, \\e Escape, {F1}, {Click:X,Y}, ...)\n"
         "  --screenshot FILE    write a PNG of the screen at exit, in its own pixels\n"
         "  --screenshot-4x3 FILE  the same in the window's 4:3 shape (--scale times 640x480)\n"
         "  --screen-text FILE   write the characters on the screen at exit\n"
         "  --scale N            window scale factor (1-16; default 2, or 1 on a small display)\n"
         "  --no-sound           no audio output\n"
         "  --no-shell           no host commands: star commands that are not built in,\n"
         "                       OSCLI of them, *RUN and INT 21h 4B00h fail with\n"
         "                       \"File not found\" (without it they run with your rights)\n"
         "  --printer FILE       printer output goes to FILE\n"
         "  --idle-exit SECONDS  once the key script is used up, end a program that\n"
         "                       keeps polling for input when nothing new has been\n"
         "                       displayed for SECONDS (default 2; 0: never)\n"
         "  -h, --help           this text\n"
         "  -V, --version        the version\n"
         "Other words, and everything after a bare --, form the DOS command tail.\n"
         "Exit status: 0 the program ended, 1 it ended with an untrapped error,\n"
         "2 a problem of the host (arguments, files, display).\n";
}

}  // namespace zrk
