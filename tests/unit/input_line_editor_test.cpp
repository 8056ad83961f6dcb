// The line editor: editing keys, insert and overwrite, the repeat count,
// full lines, Escape, VDU codes typed into the line and the copy cursor.
#include <gtest/gtest.h>

#include <random>

#include "core/poll.h"
#include "input/line_editor.h"
#include "tests/unit/input_fixture.h"

namespace zrk::test {
namespace {

class LineEditorTest : public InputTest {
 protected:
  std::string line() {
    std::string s;
    for (int i = 0; i < 256 && in.ws[cell::input_buffer + i] != 13; ++i)
      s += char(in.ws[cell::input_buffer + i]);
    return s;
  }
  // Edits one line from the script; the error number raised, or -1.
  int edit(const std::string& script) {
    type(script);
    try {
      read_input_line(in);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
  std::string screen_row(int row, int length) {
    std::string s;
    for (int c = 0; c < length; ++c) s += char(text_char(row, c));
    return s;
  }
};

TEST_F(LineEditorTest, EditingKeysShapeTheLineAndTheScreen) {
  const struct { bool overwrite; const char* keys; const char* line; } cases[] = {
      {false, "ABC{Left}{Left}X\\r", "AXBC"},
      {true, "ABC{Left}{Left}X\\r", "AXC"},
      {false, "word\\x15\\r", ""},                       // Ctrl-U at the end
      {false, "word{Ctrl-Left}\\x0A\\r", ""},            // Ctrl-J at the start
      {false, "word{Left}{Left}\\x0A\\r", "wo"},
      {false, "word{Left}\\x15\\r", "d"},
      {false, "\\bab\\r", "ab"},                         // Backspace at position 0
      {false, "abc\\b\\x7F\\r", "a"},
      {false, "abcdef{Left}{Left}{Del}\\r", "abcdf"},
      {false, "abc{Del}\\r", "abc"},
      {false, "hello{Up}X\\r", "Xhello"},                // less than a width from the start
      {false, "hello{Ctrl-Left}{Down}!\\r", "hello!"},
      {false, "hello{Ctrl-Left}{Right}{Right}{Ctrl-Right}!\\r", "hello!"},
      {false, "ab{Left}{Ins}X{Ins}Y\\r", "aXY"},
      {false, "ab{Home}c\\r", "ab\x82" "c"},               // unlisted extended codes are text
      {false, "\\x88\\x89{Left}Z\\r", "\x88Z\x89"},      // typed 136 is text, not Left
      {false, "ab\\x07c\\r", "abc"},                     // Ctrl-G is sent, not stored
  };
  int row = 0;
  for (const auto& c : cases) {
    in.ws[cell::sys_flags] = c.overwrite ? cell::flag_overwrite : 0;
    vdu({31, 0, uint8_t(row)});
    ASSERT_EQ(edit(c.keys), -1) << c.keys;
    EXPECT_EQ(line(), c.line) << c.keys;
    const std::string shown = std::string(c.line) + "  ";
    EXPECT_EQ(screen_row(row, int(shown.size())), shown) << c.keys;
    EXPECT_EQ(cursor(), (std::pair<int, int>{row + 1, 0})) << c.keys;
    EXPECT_EQ(cell16(cell::capture_ptr), cell::input_buffer);
    row = (row + 1) % 20;
  }
}

// Up and Down move by the text window's width, stopping at the line's ends.
TEST_F(LineEditorTest, UpAndDownMoveByTheWindowWidth) {
  vdu({28, 2, 24, 11, 0});  // a window ten columns wide
  const struct { const char* keys; const char* line; } cases[] = {
      {"abcdefghijkl{Up}X\\r", "abXcdefghijkl"},
      {"abcdefghijklmnopqrstuvwxy{Up}{Up}X\\r", "abcdeXfghijklmnopqrstuvwxy"},
      {"abcdefghijkl{Ctrl-Left}{Down}X\\r", "abcdefghijXkl"},
      {"abcdefghijkl{Ctrl-Left}{Down}{Down}X\\r", "abcdefghijklX"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(edit(c.keys), -1) << c.keys;
    EXPECT_EQ(line(), c.line) << c.keys;
  }
}

TEST_F(LineEditorTest, InsTogglesOverwriteAndTheCursorShape) {
  const uint16_t line_cursor = pc->video_bios.cursor_shape();
  ASSERT_EQ(edit("{Ins}\\r"), -1);
  EXPECT_TRUE(in.flags() & cell::flag_overwrite);
  EXPECT_EQ(pc->video_bios.cursor_shape() >> 8, 0);  // a block
  ASSERT_EQ(edit("{Ins}\\r"), -1);
  EXPECT_FALSE(in.flags() & cell::flag_overwrite);
  EXPECT_EQ(pc->video_bios.cursor_shape(), line_cursor);
}

TEST_F(LineEditorTest, CtrlPTogglesThePrinterEcho) {
  ASSERT_EQ(edit("\\x10a\\r"), -1);
  EXPECT_TRUE(in.flags() & cell::flag_printer);
  ASSERT_EQ(edit("\\x10\\r"), -1);
  EXPECT_FALSE(in.flags() & cell::flag_printer);
}

TEST_F(LineEditorTest, AFullLineRingsTheBell) {
  const uint32_t bells = pc->video_bios.bells();
  ASSERT_EQ(edit(std::string(255, 'x') + "yz\\r"), -1);
  EXPECT_EQ(line(), std::string(255, 'x'));
  EXPECT_EQ(pc->video_bios.bells(), bells + 2);
}

TEST_F(LineEditorTest, InsertingIntoAFullLineDropsItsLastCharacter) {
  std::string typed;
  for (int i = 0; i < 255; ++i) typed += char('a' + i % 26);
  ASSERT_EQ(edit(typed + "{Ctrl-Left}Q\\r"), -1);
  EXPECT_EQ(line(), "Q" + typed.substr(0, 254));
}

TEST_F(LineEditorTest, FunctionKeyTextFinishesTheLine) {
  define(1, "RUN\r");
  ASSERT_EQ(edit("{F1}"), -1);
  EXPECT_EQ(line(), "RUN");
}

TEST_F(LineEditorTest, EscapeRaisesTheErrorAndKeepsTheText) {
  // The look-ahead after each key leaves the next one in the script, so the
  // b is acted on before the Escape arrives.
  EXPECT_EQ(edit("ab\\ecd\\r"), kEscape);
  EXPECT_EQ(line(), "ab");
  EXPECT_EQ(screen_row(0, 3), "ab ");
  EXPECT_FALSE(escape_pending());
}

TEST_F(LineEditorTest, EscapeAfterReturnIsLeftForTheStatementLoop) {
  EXPECT_EQ(edit("ab\\r\\e"), -1);
  EXPECT_EQ(line(), "ab");
  EXPECT_FALSE(escape_pending());
  escape_lookahead(in);  // the statement loop's next look-ahead
  EXPECT_TRUE(escape_pending());
}

TEST_F(LineEditorTest, WithEscapeOffTheKeyIsAVduCode) {
  in.ws[cell::sys_flags] = cell::flag_escape_disabled;
  ASSERT_EQ(edit("a\\eb\\x11\\x01c\\r"), -1);
  EXPECT_EQ(line(), "ac");           // b went to VDU 27, 1 to VDU 17
  EXPECT_EQ(text_char(0, 1), 'b');   // displayed as a character
  EXPECT_EQ(text_attr(0, 2), cell8(vdu::text_attr));  // c in the new colour
  EXPECT_NE(text_attr(0, 2), text_attr(0, 0));
}

TEST_F(LineEditorTest, CtrlLClearsTheWindowWithoutChangingTheLine) {
  vdu_text("junk");
  vdu({31, 0, 5});
  ASSERT_EQ(edit("ab\\x0Ccd\\r"), -1);
  EXPECT_EQ(line(), "abcd");
  EXPECT_EQ(screen_row(0, 4), "cd  ");
}

TEST_F(LineEditorTest, CopyCursorCopiesFromTheScreen) {
  vdu_text("hello world");
  vdu({31, 0, 1});
  const uint8_t attr = text_attr(0, 3);
  ASSERT_EQ(edit("\\t{Up}\\t\\t\\tX{Right}\\t{Shift-Tab}!\\r"), -1);
  EXPECT_EQ(line(), "helXo!");
  EXPECT_EQ(screen_row(1, 7), "helXo! ");
  EXPECT_EQ(text_attr(0, 3), attr);  // highlight taken back
  EXPECT_EQ(text_attr(1, 0), attr);
}

TEST_F(LineEditorTest, CopyCursorInAGraphicsModeLeavesTheScreenAsItWas) {
  mode(16);
  vdu_text("hello");
  vdu({31, 0, 2});
  // The editing position is on the b while the copy cursor is out.
  ASSERT_EQ(edit("ab{Left}\\t{Up}{Up}\\t{Shift-Tab}\\r"), -1);
  EXPECT_EQ(line(), "aeb");
  std::string shown;
  for (int c = 0; c < 3; ++c) shown += char(pc->video_bios.char_at(0, 2, c));
  EXPECT_EQ(shown, "aeb");  // every glyph intact
  EXPECT_EQ(char(pc->video_bios.char_at(0, 0, 1)), 'e');
}

TEST_F(LineEditorTest, CopyCursorWrapsAroundTheScreen) {
  vdu_text("W");
  vdu({31, 78, 24});
  vdu_text("Z");
  vdu({31, 5, 10});
  // Up from row 10 eleven times reaches row 24; Left from column 5 six
  // times passes column 0 to the last column, once more gives Z's column.
  std::string keys = "\\t";
  for (int i = 0; i < 11; ++i) keys += "{Up}";
  for (int i = 0; i < 7; ++i) keys += "{Left}";
  keys += "\\t{Right}\\t\\r";  // past the last column of row 24: row 0
  ASSERT_EQ(edit(keys), -1);
  EXPECT_EQ(line(), "ZW");
}

TEST_F(LineEditorTest, CopyCursorFollowsItsTextWhenTheScreenScrolls) {
  vdu({31, 0, 10});
  vdu_text("hello");
  vdu({31, 78, 24});
  std::string keys = "\\t";
  for (int i = 0; i < 11; ++i) keys += "{Down}";  // row 24 to row 10
  for (int i = 0; i < 78; ++i) keys += "{Left}";
  keys += "\\t\\t\\t\\r";  // the e written in the last column scrolls the screen
  ASSERT_EQ(edit(keys), -1);
  EXPECT_EQ(line(), "hel");
}

// Random editing against a plain model of the line: every key's effect on
// the text and the position, with the 255-character limit.
TEST_F(LineEditorTest, RandomEditingMatchesAModelOfTheLine) {
  const char* keys[] = {"{Left}", "{Right}", "{Up}", "{Down}", "{Ctrl-Left}", "{Ctrl-Right}",
                        "{Del}", "{Ins}", "\\b", "\\x7F", "\\x15", "\\x0A"};
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    std::string model, script;
    size_t pos = 0;
    bool overwrite = in.flags() & cell::flag_overwrite;
    for (int n = 0; n < 400; ++n) {
      const int k = int(random() % 20);
      if (k >= 12) {  // a run of characters, sometimes long enough to fill the line
        const int run = (random() % 8 == 0) ? 120 : 1;
        for (int r = 0; r < run; ++r) {
          const char c = char('a' + random() % 26);
          script += c;
          if (overwrite || pos == model.size()) {
            if (pos == 255) continue;  // full: the bell
            if (pos == model.size()) model += c; else model[pos] = c;
          } else {
            model.insert(pos, 1, c);
            if (model.size() > 255) model.resize(255);
          }
          ++pos;
        }
        continue;
      }
      script += keys[k];
      switch (k) {
        case 0: if (pos > 0) --pos; break;
        case 1: if (pos < model.size()) ++pos; break;
        case 2: pos = pos > 80 ? pos - 80 : 0; break;
        case 3: pos = std::min(model.size(), pos + 80); break;
        case 4: pos = 0; break;
        case 5: pos = model.size(); break;
        case 6: if (pos < model.size()) model.erase(pos, 1); break;
        case 7: overwrite = !overwrite; break;
        case 8:
        case 9: if (pos > 0) model.erase(--pos, 1); break;
        case 10: model.erase(0, pos); pos = 0; break;
        case 11: model.erase(pos); break;
      }
    }
    vdu({12});
    ASSERT_EQ(edit(script + "\\r"), -1) << "trial " << trial;
    ASSERT_EQ(line(), model) << "trial " << trial;
    ASSERT_EQ(in.ws[cell::input_buffer + model.size()], 13);
  }
}

}  // namespace
}  // namespace zrk::test
