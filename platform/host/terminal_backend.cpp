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
#include "platform/host/host_keys.h"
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

struct Sequence {
  const char* text;  // after ESC
  uint8_t ch, scan;
};

constexpr Sequence kSequences[] = {
    {"[A", 0, 0x48}, {"[B", 0, 0x50}, {"[C", 0, 0x4D}, {"[D", 0, 0x4B},
    {"OA", 0, 0x48}, {"OB", 0, 0x50}, {"OC", 0, 0x4D}, {"OD", 0, 0x4B},
    {"[H", 0, 0x47}, {"[F", 0, 0x4F}, {"OH", 0, 0x47}, {"OF", 0, 0x4F},
    {"[1~", 0, 0x47}, {"[2~", 0, 0x52}, {"[3~", 0, 0x53}, {"[4~", 0, 0x4F},
    {"[5~", 0, 0x49}, {"[6~", 0, 0x51}, {"[7~", 0, 0x47}, {"[8~", 0, 0x4F},
    {"OP", 0, 0x3B}, {"OQ", 0, 0x3C}, {"OR", 0, 0x3D}, {"OS", 0, 0x3E},
    {"[11~", 0, 0x3B}, {"[12~", 0, 0x3C}, {"[13~", 0, 0x3D}, {"[14~", 0, 0x3E},
    {"[15~", 0, 0x3F}, {"[17~", 0, 0x40}, {"[18~", 0, 0x41}, {"[19~", 0, 0x42},
    {"[20~", 0, 0x43}, {"[21~", 0, 0x44}, {"[Z", 0, 0x0F},
    {"[1;5C", 0, 0x74}, {"[1;5D", 0, 0x73}, {"[1;5H", 0, 0x77}, {"[1;5F", 0, 0x75},
    {"[5;5~", 0, 0x84}, {"[6;5~", 0, 0x76},
    {"[1;2P", 0, 0x54}, {"[1;2Q", 0, 0x55}, {"[1;2R", 0, 0x56}, {"[1;2S", 0, 0x57},
};

class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(PC& pc) : pc_(pc) {
    tcgetattr(STDIN_FILENO, &saved_);
    termios raw = saved_;
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | ISTRIP);
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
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
          cell.bg = pc_.video.index_rgb(uint8_t((attr >> 4) & (pc_.video.blink_enabled() ? 7 : 15)));
        } else {
          cell.fg = 0xAAAAAA;
          cell.bg = 0;
        }
      }
    std::string out;
    bool full = cols != cols_ || m.rows != rows_;
    if (full) out += "\x1b[0m\x1b[2J";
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
        append_utf8(out, ch >= 32 && ch <= 126 ? char16_t(ch) : kCp437[ch]);
      }
    }
    // Cursor, in text modes while its shape shows it.
    uint8_t crow, ccol;
    pc_.video_bios.cursor(page, crow, ccol);
    uint16_t shape = pc_.video_bios.cursor_shape();
    bool visible = m.layout == VideoLayout::Text && !(shape & 0x2000) && (shape >> 8) <= (shape & 0x1F) &&
                   crow < m.rows && ccol < cols;
    if (visible)
      out += "\x1b[" + std::to_string(crow + 1) + ";" + std::to_string(ccol + 1) + "H\x1b[?25h";
    else
      out += "\x1b[?25l";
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
    if (wait > 0) wait = std::min<int>(wait, int(std::max<int64_t>(0, int64_t(last_refresh_ + kFrameMs) - int64_t(now))));
    if (!pending_.empty()) wait = std::min(std::max(wait, 0), kEscapeWaitMs);
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, std::max(wait, 0)) > 0) {
      uint8_t buf[256];
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n == 0) return false;  // input closed
      if (n > 0) {
        pending_.insert(pending_.end(), buf, buf + n);
        pending_since_ = now_ms();
      }
    }
    decode(now_ms() - pending_since_ >= uint64_t(kEscapeWaitMs));
    if (now_ms() - last_refresh_ >= uint64_t(kFrameMs)) refresh();
    return true;
  }

 private:
  struct Cell {
    uint8_t ch = 0;
    uint32_t fg = 0, bg = 0;
    bool operator==(const Cell& o) const { return ch == o.ch && fg == o.fg && bg == o.bg; }
  };

  static void append_utf8(std::string& out, char16_t u) {
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }

  void key(uint8_t ch, uint8_t scan) { pc_.keyboard.push(ch, scan); }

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
    now.push_back(m.number);
    now.push_back(pc_.video_bios.active_page());
    if (now == graphics_seen_) return true;
    graphics_seen_ = std::move(now);
    return false;
  }

  // Turns pending bytes into keys; an incomplete sequence waits unless
  // stale, when its ESC is the Escape key.
  void decode(bool stale) {
    size_t i = 0;
    while (i < pending_.size()) {
      uint8_t b = pending_[i];
      if (b == 0x1B) {
        size_t rest = pending_.size() - i - 1;
        if (rest == 0) {
          if (!stale) break;
          key(27, 0x01);
          ++i;
          continue;
        }
        std::string tail(pending_.begin() + long(i) + 1, pending_.end());
        bool prefix = false, done = false;
        for (const Sequence& s : kSequences) {
          std::string t = s.text;
          if (tail.compare(0, t.size(), t) == 0) {
            key(s.ch, s.scan);
            i += 1 + t.size();
            done = true;
            break;
          }
          if (t.compare(0, tail.size(), tail) == 0) prefix = true;
        }
        if (done) continue;
        if (prefix && !stale) break;
        uint8_t next = pending_[i + 1];
        if (next >= 'a' && next <= 'z' && !prefix) {  // Alt-letter
          key(0, scan_code_of(next));
          i += 2;
          continue;
        }
        key(27, 0x01);
        ++i;
        continue;
      }
      if (b == 0x7F || b == 0x08) {
        key(8, 0x0E);
        ++i;
        continue;
      }
      if (b == '\r' || b == '\n') {
        key(13, 0x1C);
        ++i;
        continue;
      }
      if (b < 0x20) {  // Ctrl-letter and the like; Ctrl-2 gives NUL
        if (b == 0) key(0, 0x03);
        else key(b, scan_code_of(b));
        ++i;
        continue;
      }
      char32_t u;
      int used = decode_utf8(&pending_[i], int(pending_.size() - i), &u);
      if (used == 0) {
        if (!stale) break;
        used = 1;
        u = 0xFFFD;
      }
      int c = cp437_of(u);
      if (c > 0) key(uint8_t(c), scan_code_of(uint8_t(c)));
      i += size_t(used);
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(i));
  }

  PC& pc_;
  termios saved_{};
  std::vector<uint8_t> pending_;
  uint64_t pending_since_ = 0;
  uint64_t last_refresh_ = 0;
  std::vector<Cell> shown_;
  std::vector<uint8_t> graphics_seen_;
  int cols_ = 0, rows_ = 0;
  bool cursor_visible_ = false;
  uint8_t crow_ = 255, ccol_ = 255;
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(PC& pc) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  return std::make_unique<TerminalBackend>(pc);
}

}  // namespace zrk
