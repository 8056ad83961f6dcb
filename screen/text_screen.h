// Text output at the text cursor: the text window, cursor movements with
// wrapping and scrolling, paged mode, clearing, and the cursor as POS and
// VPOS see it. The cursor itself is the BIOS cursor on display_page.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void text_put_char(Interp& in, uint8_t c);  // write at the cursor, then forward
void text_delete(Interp& in);               // back, space, back
void text_forward(Interp& in);              // VDU 9
void text_back(Interp& in);                 // VDU 8
void text_down(Interp& in);                 // VDU 10
void text_up(Interp& in);                   // VDU 11
void text_return(Interp& in);               // VDU 13
void text_home(Interp& in);                 // VDU 30
void text_clear(Interp& in);                // VDU 12
void text_move(Interp& in, uint8_t x, uint8_t y);  // VDU 31
// VDU 28; ignored unless every value is in range and the window not empty.
void text_window(Interp& in, uint8_t left, uint8_t bottom, uint8_t right, uint8_t top);
// The whole screen for the mode class; the cursor is not moved.
void text_default_window(Interp& in);
void paged_mode_on(Interp& in);  // VDU 14
void paged_mode_off(Interp& in); // VDU 15

// The colour the BIOS gets for new and cleared lines in this mode class.
uint8_t blank_colour(Interp& in);

// The text cursor relative to the text window (POS, VPOS).
struct TextPosition {
  int column;
  int row;
};
TextPosition text_cursor_in_window(Interp& in);

// Character (a reported 0 becomes a space) and attribute at the cursor.
struct CellContents {
  uint8_t character;
  uint8_t attribute;
};
CellContents read_char_at_cursor(Interp& in);

}  // namespace zrk
