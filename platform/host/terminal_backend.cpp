// The terminal: the screen drawn with ANSI sequences in 24-bit colour
// (graphics modes as the characters their cells show), terminal key
// sequences mapped to PC keys.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/key_text.h"
#include "platform/pc.h"
#include "platform/transcript.h"

namespace zrk {

namespace {

constexpr int kFrameMs = 40;
constexpr int kEscapeWaitMs = 30;  // a lone ESC is the Escape key after this

uint64_t now_ms() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Takes over the terminal for as long as it lives: the constructor switches it to raw keys and a
// second screen, and the destructor undoes both. pump_events feeds typed bytes through decoder_ to
// the PC keyboard and calls refresh when a frame is due; refresh sends only rows that differ from
// shown_. The PC must outlive this object, which keeps a reference to it.
class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(PC& pc) : pc_(pc) {
    tcgetattr(STDIN_FILENO, &saved_);
    termios raw = saved_;
    // With these flags off, Enter stays CR, and Ctrl-S, Ctrl-Q and Ctrl-C arrive as bytes instead
    // of stopping the output or the process.
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | ISTRIP);
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
    // With both at 0, read returns at once, even with nothing to give. pump_events therefore polls
    // first and can take 0 bytes as the end of input.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    std::fputs("\x1b[?1049h\x1b[?25l\x1b[2J", stdout);
    std::fflush(stdout);
    pc_.keyboard.set_live_input(true);
    pc_.backend = this;
  }

  ~TerminalBackend() override {
    std::fputs("\x1b[0m\x1b[?25h\x1b[?1049l", stdout);
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    pc_.keyboard.set_live_input(false);
    if (pc_.backend == this) pc_.backend = nullptr;
  }

  void refresh() override {
    // Set before the early return below, so an unchanged graphics screen also waits a full frame
    // before pump_events has it looked at again.
    last_refresh_ = now_ms();
    const VideoMode& m = pc_.video.mode();
    const int cols = m.layout == VideoLayout::Text ? m.columns : m.width / 8;
    const uint8_t page = pc_.video_bios.active_page();
    if (m.layout != VideoLayout::Text && unchanged_graphics()) return;
    std::vector<Cell> cells(size_t(cols) * m.rows);
    for (int r = 0; r < m.rows; ++r)
      for (int c = 0; c < cols; ++c) {
        Cell& cell = cells[size_t(r) * cols + c];
        uint16_t ca = pc_.video_bios.char_at(page, r, c);
        cell.ch = uint8_t(ca);
        if (m.layout == VideoLayout::Text && m.number != 0x07) {
          uint8_t attr = uint8_t(ca >> 8);
          cell.fg = pc_.video.index_rgb(attr & 15);
          // With blinking on, bit 7 is not part of the colour: attribute 9Eh has foreground 14 and
          // background 1, or background 9 with blinking off.
          cell.bg = pc_.video.index_rgb(uint8_t((attr >> 4) & (pc_.video.blink_enabled() ? 7 : 15)));
        } else {
          cell.fg = 0xAAAAAA;
          cell.bg = 0;
        }
      }
    std::string out;
    // True on the first call and after a change of size. row_changed then starts true, so shown_,
    // whose size no longer fits, is not indexed.
    bool full = cols != cols_ || m.rows != rows_;
    if (full) out += "\x1b[0m\x1b[2J";
    // Outside the 24-bit colour range, so the first cell drawn in a refresh sets both colours.
    uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    for (int r = 0; r < m.rows; ++r) {
      bool row_changed = full;
      for (int c = 0; c < cols && !row_changed; ++c)
        row_changed = !(cells[size_t(r) * cols + c] == shown_[size_t(r) * cols + c]);
      if (!row_changed) continue;
      out += "\x1b[" + std::to_string(r + 1) + ";1H";
      for (int c = 0; c < cols; ++c) {
        const Cell& cell = cells[size_t(r) * cols + c];
        if (cell.fg != fg) {
          fg = cell.fg;
          out += "\x1b[38;2;" + std::to_string(fg >> 16) + ";" + std::to_string((fg >> 8) & 255) + ";" +
                 std::to_string(fg & 255) + "m";
        }
        if (cell.bg != bg) {
          bg = cell.bg;
          out += "\x1b[48;2;" + std::to_string(bg >> 16) + ";" + std::to_string((bg >> 8) & 255) + ";" +
                 std::to_string(bg & 255) + "m";
        }
        uint8_t ch = cell.ch == 0 ? ' ' : cell.ch;
        append_cp437(out, ch);
      }
    }
    // Cursor, in text modes while its shape shows it.
    uint8_t crow, ccol;
    pc_.video_bios.cursor(page, crow, ccol);
    uint16_t shape = pc_.video_bios.cursor_shape();
    // The high byte is the cursor's first line and the low five bits its last; bit 2000h hides it.
    // 0607h shows a cursor, while 0706h and 2000h do not.
    bool visible = m.layout == VideoLayout::Text && !(shape & 0x2000) && (shape >> 8) <= (shape & 0x1F) &&
                   crow < m.rows && ccol < cols;
    if (visible)
      out += "\x1b[" + std::to_string(crow + 1) + ";" + std::to_string(ccol + 1) + "H\x1b[?25h";
    else
      out += "\x1b[?25l";
    // The cursor sequences alone take at most 16 bytes, 10 for a position with three-digit numbers
    // and 6 to show it, so anything longer means that a row was drawn.
    if (full || out.size() > 16 || visible != cursor_visible_ || crow != crow_ || ccol != ccol_) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fflush(stdout);
    }
    shown_ = std::move(cells);
    cols_ = cols;
    rows_ = m.rows;
    cursor_visible_ = visible;
    crow_ = crow;
    ccol_ = ccol;
  }

  bool pump_events(int timeout_ms) override {
    uint64_t now = now_ms();
    int wait = timeout_ms;
    // Sleep no longer than the next frame allows: with the last refresh at 1000 ms and the time
    // now 1015, a timeout of 100 becomes 25.
    if (wait > 0) wait = std::min<int>(wait, int(std::max<int64_t>(0, int64_t(last_refresh_ + kFrameMs) - int64_t(now))));
    // Wakes in time to settle a lone ESC, which no further byte may ever follow.
    if (decoder_.has_pending()) wait = std::min(std::max(wait, 0), kEscapeWaitMs);
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, std::max(wait, 0)) > 0) {
      uint8_t buf[256];
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n == 0) return false;  // input closed
      if (n > 0) {
        decoder_.feed(buf, size_t(n));
        pending_since_ = now_ms();
      }
    }
    keys_.clear();
    decoder_.decode(now_ms() - pending_since_ >= uint64_t(kEscapeWaitMs), keys_);
    for (const TerminalKeyDecoder::Key& k : keys_) pc_.keyboard.push(k.ch, k.scan);
    if (now_ms() - last_refresh_ >= uint64_t(kFrameMs)) refresh();
    return true;
  }

 private:
  struct Cell {
    uint8_t ch = 0;
    uint32_t fg = 0, bg = 0;
    bool operator==(const Cell& o) const { return ch == o.ch && fg == o.fg && bg == o.bg; }
  };

  // Graphics screens are read by glyph matching, which costs; skip it while
  // the video memory stays as it was.
  bool unchanged_graphics() {
    const VideoMode& m = pc_.video.mode();
    std::vector<uint8_t> now;
    if (m.layout == VideoLayout::Planar) {
      now.reserve(size_t(4) * Video::kPlaneSize);
      for (int p = 0; p < 4; ++p) now.insert(now.end(), pc_.video.plane(p), pc_.video.plane(p) + Video::kPlaneSize);
    } else {
      now.assign(pc_.mem + m.base, pc_.mem + m.base + 0x4000);
    }
    // The mode and page count as part of the picture, so switching either one redraws even when
    // the memory bytes are equal.
    now.push_back(m.number);
    now.push_back(pc_.video_bios.active_page());
    if (now == graphics_seen_) return true;
    graphics_seen_ = std::move(now);
    return false;
  }

  PC& pc_;
  termios saved_{};
  TerminalKeyDecoder decoder_;
  std::vector<TerminalKeyDecoder::Key> keys_;
  uint64_t pending_since_ = 0;
  uint64_t last_refresh_ = 0;
  std::vector<Cell> shown_;
  std::vector<uint8_t> graphics_seen_;
  int cols_ = 0, rows_ = 0;
  bool cursor_visible_ = false;
  uint8_t crow_ = 255, ccol_ = 255;
};

}  // namespace

// Keys come from standard input and the picture goes to standard output, so both must be
// terminals.
std::unique_ptr<Backend> make_terminal_backend(PC& pc) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  return std::make_unique<TerminalBackend>(pc);
}

}  // namespace zrk
