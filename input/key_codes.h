// The codes GET and INKEY give for extended keys (DOS gives 0, then the
// scan code), and the scan code each comes from.
#pragma once
#include <cstdint>

namespace zrk {

namespace key_code {
constexpr uint8_t ctrl_left = 0x80, ctrl_right = 0x81, home = 0x82, end = 0x83;
constexpr uint8_t page_up = 0x84, page_down = 0x85, insert = 0x86, del = 0x87;
constexpr uint8_t left = 0x88, right = 0x89, down = 0x8A, up = 0x8B;
constexpr uint8_t ctrl_2 = 0x90;
constexpr uint8_t f1 = 0x91;  // F1..F10 are &91..&9A
constexpr uint8_t shift_tab = 0x9B;
constexpr uint8_t ctrl_home = 0x9C, ctrl_end = 0x9D, ctrl_page_up = 0x9E, ctrl_page_down = 0x9F;
constexpr uint8_t shift_f1 = 0xA1, ctrl_f1 = 0xB1, alt_f1 = 0xC1;  // each through F10
constexpr uint8_t alt_0 = 0xD0, alt_1 = 0xD1, alt_minus = 0xDA, alt_equals = 0xDB;
constexpr uint8_t alt_letters = 0xE0;  // plus the letter's number: Alt-A &E1 .. Alt-Z &FA
constexpr uint8_t alt_z = 0xFA;
constexpr uint8_t keypad_slash = 0xFB;  // keypad "/", extended scan code 35h

// &80..&9B are programmable: key number (code XOR &90), less 12 from 24.
constexpr uint8_t first_programmable = ctrl_left, last_programmable = shift_tab;
constexpr uint8_t programmable_xor = 0x90;
}  // namespace key_code

// The code of an extended key's scan code; 0: the key is ignored.
uint8_t translate_scan(uint8_t scan);

}  // namespace zrk
