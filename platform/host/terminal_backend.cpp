// The terminal: the screen drawn with ANSI sequences in as many colours as
// the terminal has (graphics modes in half blocks), terminal keys mapped to
// PC keys and xterm mouse reports to INT 33h. Without live input (stdin not
// a terminal) it only shows the screen.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/host/terminal_colours.h"
#include "platform/host/terminal_picture.h"
#include "platform/key_text.h"
#include "platform/pc.h"
#include "platform/transcript.h"

namespace zrk {

namespace {

// The least time between two redraws from pump_events, at most 25 a second.
constexpr int kFrameMs = 40;
constexpr int kEscapeWaitMs = 30;  // a lone ESC is the Escape key after this
// Button presses, releases and every motion, reported in SGR form.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// Undoes the three modes of kMouseOn in reverse order.
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// The steady clock does not jump when the system time is set, so the differences taken from it
// stay valid.
uint64_t now_ms() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void write_out(const std::string& s) {
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

// Owns the terminal's state from construction to destruction: the constructor changes its modes
// and attaches to pc_, the destructor puts both back. In between, pump_events feeds input to the
// PC and calls refresh, which sends just the rows that changed.
class TerminalBackend final : public HostDisplay {
 public:
  TerminalBackend(PC& pc, bool live)
      : pc_(pc), live_(live), depth_(terminal_colour_depth()), picture_(pc) {
    if (live_) {
      tcgetattr(STDIN_FILENO, &saved_);
      termios raw = saved_;
      // Enter must arrive as 13 and not as a line feed, and Ctrl+S and Ctrl+Q as bytes instead of
      // stopping the output. With ISIG off below, Ctrl+C too is a key for the program and raises
      // no signal.
      raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | ISTRIP);
      raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
      // read returns at once with what there is; the waiting is done by poll in pump_events.
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      pc_.keyboard.set_live_input(true);
    }
    // Switches to the alternate screen, hides the cursor and clears, so the shell's own screen
    // comes back on leaving.
    write_out("\x1b[?1049h\x1b[?25l\x1b[2J");
    pc_.backend = this;
  }

  ~TerminalBackend() override {
    write_out(std::string(mouse_on_ ? kMouseOff : "") + "\x1b[0m\x1b[?25h\x1b[?1049l");
    if (live_) {
      tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
      pc_.keyboard.set_live_input(false);
    }
    if (pc_.backend == this) pc_.backend = nullptr;
  }

  bool closed() const override { return closed_; }
  void hold(const std::string&) override {}  // the final screen stays in the terminal

  void refresh() override {
    last_refresh_ = now_ms();
    int columns = 80, rows = 24;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      columns = ws.ws_col;
      rows = ws.ws_row;
    }
    picture_.draw(columns, rows);
    const std::vector<TerminalCell>& cells = picture_.cells();
    std::string out;
    // Mouse reports are asked for once the program uses the mouse; until then the terminal keeps
    // its own mouse handling, such as selecting text.
    if (live_ && !mouse_on_ && pc_.mouse.used()) {
      out += kMouseOn;
      mouse_on_ = true;
    }
    // After a size change shown_ has another layout, so its rows cannot be compared and everything
    // is drawn again. columns_ and rows_ start at 0, which makes the first refresh a full one.
    const bool full = columns != columns_ || rows != rows_;
    if (full) out += "\x1b[0m\x1b[2J";
    // Outside the 0xRRGGBB range, so the first cell written sets both colours. Later cells emit a
    // sequence just where a colour changes, also across rows.
    uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    for (int r = 0; r < rows; ++r) {
      const auto row = cells.begin() + long(r) * columns;
      if (!full && std::equal(row, row + columns, shown_.begin() + long(r) * columns)) continue;
      out += "\x1b[" + std::to_string(r + 1) + ";1H";
      for (int c = 0; c < columns; ++c) {
        const TerminalCell& cell = row[c];
        if (cell.fg != fg) append_colour(out, depth_, false, fg = cell.fg);
        if (cell.bg != bg) append_colour(out, depth_, true, bg = cell.bg);
        append_cp437(out, cell.ch);
      }
    }
    int ccol = -1, crow = -1;
    const bool cursor = picture_.cursor_cell(ccol, crow);
    if (cursor)
      out += "\x1b[" + std::to_string(crow + 1) + ";" + std::to_string(ccol + 1) + "H\x1b[?25h";
    else
      out += "\x1b[?25l";
    // The cursor sequence alone is at most 16 bytes while row and column have up to three digits:
    // 10 for the position and 6 to show it. Anything longer holds a drawn row or the mouse switch;
    // otherwise a write is needed only if the cursor changed.
    if (full || out.size() > 16 || cursor != cursor_ || ccol != ccol_ || crow != crow_)
      write_out(out);
    shown_ = cells;
    columns_ = columns;
    rows_ = rows;
    cursor_ = cursor;
    ccol_ = ccol;
    crow_ = crow;
  }

  bool pump_events(int timeout_ms) override {
    if (closed_) return false;
    const uint64_t now = now_ms();
    int wait = timeout_ms;
    // Sleeps no longer than until the next redraw is due: with the last one at 1000, now at 1030
    // and a timeout of 100, wait is 10. The signed difference gives 0 when the redraw is overdue.
    if (wait > 0)
      wait = std::min<int>(
          wait, int(std::max<int64_t>(0, int64_t(last_refresh_ + kFrameMs) - int64_t(now))));
    if (!live_) {
      if (wait > 0) ::poll(nullptr, 0, wait);
    } else {
      // Bytes held back by the decoder may be a lone ESC, so come back within kEscapeWaitMs to
      // settle it.
      if (decoder_.has_pending()) wait = std::min(std::max(wait, 0), kEscapeWaitMs);
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, std::max(wait, 0)) > 0) {
        uint8_t buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // poll said there is something to read, so 0 bytes means the end of input. EAGAIN and
        // EINTR are passing and leave the display open.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {  // input closed
          closed_ = true;
          return false;
        }
        if (n > 0) {
          decoder_.feed(buf, size_t(n));
          pending_since_ = now_ms();
        }
      }
      keys_.clear();
      mice_.clear();
      // The first argument turns true once kEscapeWaitMs has passed since the last bytes came in.
      // Keys are then handed on before mouse reports, whatever their order in the input.
      decoder_.decode(now_ms() - pending_since_ >= uint64_t(kEscapeWaitMs), keys_, &mice_);
      for (const TerminalKeyDecoder::Key& k : keys_) pc_.keyboard.host_key(k.ch, k.scan);
      for (const TerminalKeyDecoder::MouseReport& m : mice_) {
        int x, y;
        if (picture_.pixel_at(m.column, m.row, x, y)) pc_.mouse.host_move(x, y);
        // Passed on even when the cell lies outside the picture, so a button released there does
        // not stay down.
        pc_.mouse.host_buttons(m.buttons);
      }
    }
    if (now_ms() - last_refresh_ >= uint64_t(kFrameMs)) refresh();
    return true;
  }

 private:
  PC& pc_;
  const bool live_;
  const ColourDepth depth_;
  TerminalPicture picture_;
  termios saved_{};
  TerminalKeyDecoder decoder_;
  std::vector<TerminalKeyDecoder::Key> keys_;
  std::vector<TerminalKeyDecoder::MouseReport> mice_;
  uint64_t pending_since_ = 0;
  uint64_t last_refresh_ = 0;
  std::vector<TerminalCell> shown_;
  int columns_ = 0, rows_ = 0;
  bool cursor_ = false;
  int ccol_ = -1, crow_ = -1;
  bool mouse_on_ = false;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<HostDisplay> open_terminal(PC& pc, bool live) {
  // Output must be a terminal in both cases; input only when keys are to be read from it.
  if (!isatty(STDOUT_FILENO) || (live && !isatty(STDIN_FILENO))) return nullptr;
  return std::make_unique<TerminalBackend>(pc, live);
}

}  // namespace zrk
