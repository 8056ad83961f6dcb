#include "input/line_editor.h"

#include <cstring>

#include "core/interp.h"
#include "core/output.h"
#include "core/poll.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "input/key_codes.h"
#include "input/keys.h"
#include "platform/pc.h"
#include "screen/char_defs.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

constexpr int kLineEnd = 255;         // the byte that only ever holds a CR
constexpr int kRepeatToEnd = 0x7FFF;  // repeats until the line's start or end
constexpr int kCopyRows = 25;


struct ScreenPos {
  uint8_t row, column;
};

class LineEditor {
 public:
  explicit LineEditor(Interp& in) : in_(in), line_(in.ws.overwrite(cell::input_buffer, 0x100)) {}

  void run() {
    line_[0] = kCR;
    Key key{0, 0};
    int repeat = 0;
    for (;;) {
      if (repeat == 0) {
        key = read_through_copy_layer();
        repeat = window_width();
      }
      --repeat;
      escape_lookahead(in_);
      if (in_.flags() & cell::flag_escape_pending) {
        finish(!is_char(key, kCR));
        return;
      }
      if (vdu_pending()) {
        write_char(in_, key.code);
        repeat = 0;
        continue;
      }
      if (is_char(key, kCR)) {
        finish(false);
        return;
      }
      if (!act(key, repeat)) repeat = 0;
    }
  }

 private:
  static bool is_char(const Key& k, uint8_t c) { return k.code == c && !k.extended(); }

  bool vdu_pending() const { return in_.ws[vdu::pending] != 0; }
  int window_width() const {
    const int width = in_.ws[vdu::text_win_right] - in_.ws[vdu::text_win_left] + 1;
    return width < 1 ? 1 : width;
  }
  Workspace::Byte flags() { return in_.ws[cell::sys_flags]; }

  // Acts on one key; false when the action found nothing to do. repeat is
  // kept (Up, Down), raised (whole-line keys) or cleared.
  bool act(const Key& key, int& repeat) {
    if (key.extended()) {
      switch (key.code) {
        case key_code::left: repeat = 0; return move_left();
        case key_code::right: repeat = 0; return move_right();
        case key_code::up: return move_left();
        case key_code::down: return move_right();
        case key_code::ctrl_left: repeat = kRepeatToEnd; return move_left();
        case key_code::ctrl_right: repeat = kRepeatToEnd; return move_right();
        case key_code::del: repeat = 0; return delete_at();
        case key_code::insert:
          repeat = 0;
          flags() ^= cell::flag_overwrite;
          set_cursor_shape(in_);
          return true;
        case key_code::shift_tab: repeat = 0; return true;
        default: repeat = 0; insert(key.code); return true;
      }
    }
    switch (key.code) {
      case 8:
      case 127: repeat = 0; return delete_left();
      case 21: repeat = kRepeatToEnd; return delete_left();
      case 10: repeat = kRepeatToEnd; return delete_at();
      case 16: repeat = 0; flags() ^= cell::flag_printer; return true;
      default: break;
    }
    repeat = 0;
    if (key.code < 32) {
      write_char(in_, key.code);
    } else {
      insert(key.code);
    }
    return true;
  }

  bool move_left() {
    if (i_ == 0) return false;
    write_char(in_, 8);
    --i_;
    return true;
  }

  // The byte at i is the line's end (position 255 only ever ends it, even
  // if machine code behind rdch_vector has written there).
  bool at_end() const { return i_ >= kLineEnd || line_[i_] == kCR; }

  bool move_right() {
    if (at_end()) return false;
    echo(line_[i_]);
    ++i_;
    return true;
  }

  bool delete_left() { return move_left() && delete_at(); }

  bool delete_at() {
    if (at_end()) return false;
    int end = i_;
    while (end < kLineEnd && line_[end] != kCR) ++end;
    line_[end] = kCR;
    std::memmove(line_ + i_, line_ + i_ + 1, size_t(end - i_));
    show_rest();
    return true;
  }

  // Echoes the line from the position, blanks one place after it, and
  // brings the text cursor back.
  void show_rest() {
    int sent = 0;
    for (int p = i_; p < kLineEnd && line_[p] != kCR; ++p, ++sent) echo(line_[p]);
    echo(' ');
    for (int k = 0; k <= sent; ++k) write_char(in_, 8);
  }

  void insert(uint8_t c) {
    if ((flags() & cell::flag_overwrite) || at_end()) {
      const uint8_t replaced = line_[i_];
      line_[i_] = c;
      if (++i_ > kLineEnd) {
        line_[kLineEnd] = kCR;
        i_ = kLineEnd;
        write_char(in_, 7);
        return;
      }
      echo(c);
      if (replaced == kCR) line_[i_] = kCR;
      return;
    }
    line_[kLineEnd] = kCR;
    std::memmove(line_ + i_ + 1, line_ + i_, size_t(kLineEnd - 1 - i_));
    line_[i_] = c;
    ++i_;
    echo(c);
    show_rest();
  }

  void finish(bool escape) {
    for (int p = i_; p < kLineEnd && line_[p] != kCR; ++p) write_char(in_, line_[p]);
    write_char(in_, kCR);
    in_.set_word(cell::capture_ptr, cell::input_buffer);
    if (escape) check_critical_and_escape(in_);  // flushes, clears the flag, raises "Escape"
    write_char(in_, 10);
  }

  // --- the screen and the copy cursor ---

  uint8_t page() const { return in_.ws[cell::display_page]; }
  ScreenPos cursor() const {
    ScreenPos p;
    in_.pc.video_bios.cursor(page(), p.row, p.column);
    return p;
  }
  void set_cursor(ScreenPos p) { in_.pc.video_bios.set_cursor(page(), p.row, p.column); }
  int columns() const { return in_.pc.video_bios.columns(); }

  // Echo that keeps the copy cursor on its text when the screen scrolls.
  void echo(uint8_t c) {
    if (!copying_) {
      write_char(in_, c);
      return;
    }
    const ScreenPos before = cursor();
    write_char(in_, c);
    const ScreenPos after = cursor();
    if (after.row == before.row && after.column + 1 < before.column)
      copy_.row = uint8_t(copy_.row == 0 ? kCopyRows - 1 : copy_.row - 1);
  }

  // Shows the character at the text cursor with its attribute XOR 7Fh (in
  // graphics modes its glyph XORed in colour 7Fh); hiding puts it back.
  void show_copy_cursor() {
    VideoBios& bios = in_.pc.video_bios;
    edit_pos_ = cursor();
    edit_cell_ = bios.read_char_attr(page());
    const uint8_t mode = bios.current_mode();
    text_mode_ = mode <= 3 || mode == 7;
    bios.write_char_attr(page(), uint8_t(edit_cell_), highlight_attr(), 1);
    set_cursor(copy_);
  }

  void hide_copy_cursor() {
    set_cursor(edit_pos_);
    const uint8_t attr = text_mode_ ? uint8_t(edit_cell_ >> 8) : highlight_attr();
    in_.pc.video_bios.write_char_attr(page(), uint8_t(edit_cell_), attr, 1);
  }

  uint8_t highlight_attr() const {
    return text_mode_ ? uint8_t((edit_cell_ >> 8) ^ 0x7F) : uint8_t(0x80 | 0x7F);
  }

  void move_copy_cursor(uint8_t code) {
    const int last_column = columns() - 1;
    int row = copy_.row, column = copy_.column;
    switch (code) {
      case key_code::left:
        column = column == 0 ? last_column : column - 1;
        break;
      case key_code::right:
        if (++column > last_column) {
          column = 0;
          row = (row + 1) % kCopyRows;
        }
        break;
      case key_code::up: row = (row + kCopyRows - 1) % kCopyRows; break;
      default: row = (row + 1) % kCopyRows; break;
    }
    copy_ = ScreenPos{uint8_t(row), uint8_t(column)};
  }

  // The character under the copy cursor (0 reads as a space); the copy
  // cursor moves one place right.
  uint8_t copy_character() {
    const uint8_t c = uint8_t(in_.pc.video_bios.char_at(page(), copy_.row, copy_.column));
    move_copy_cursor(key_code::right);
    return c == 0 ? uint8_t(' ') : c;
  }

  Key read_through_copy_layer() {
    for (;;) {
      const bool shown = copying_;
      if (shown) show_copy_cursor();
      const Key key = read_key(in_);
      if (shown) hide_copy_cursor();
      if ((!key.extended() && key.code >= 128) || vdu_pending()) return key;
      if (!copying_) {
        if (!is_char(key, 9)) return key;
        copying_ = true;
        copy_ = cursor();
        continue;
      }
      if (is_char(key, 9)) {
        const uint8_t c = copy_character();
        return Key{c, c};
      }
      if (!key.extended()) return key;
      switch (key.code) {
        case key_code::left:
        case key_code::right:
        case key_code::up:
        case key_code::down: move_copy_cursor(key.code); continue;
        case key_code::shift_tab: copying_ = false; continue;
        default: return key;
      }
    }
  }

  Interp& in_;
  uint8_t* const line_;
  int i_ = 0;  // the editing position
  bool copying_ = false;
  ScreenPos copy_{0, 0};
  ScreenPos edit_pos_{0, 0};
  uint16_t edit_cell_ = 0;  // character and attribute under the editing position
  bool text_mode_ = true;
};

}  // namespace

void read_input_line(Interp& in) { LineEditor(in).run(); }

}  // namespace zrk
