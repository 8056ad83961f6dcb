// PC keyboard scan codes (what the BIOS gives in AH), US layout: the keys
// named anywhere in the system, and the character keys of the main block.
#pragma once
#include <cstdint>

namespace zrk::scan {

constexpr uint8_t escape = 0x01;
constexpr uint8_t ctrl_2 = 0x03;  // the NUL key
constexpr uint8_t backspace = 0x0E;
constexpr uint8_t tab = 0x0F;  // with character 0: Shift-Tab
constexpr uint8_t enter = 0x1C;
constexpr uint8_t f1 = 0x3B;  // F1..F10 are 3Bh..44h
constexpr uint8_t f10 = 0x44;
constexpr uint8_t home = 0x47, up = 0x48, page_up = 0x49, left = 0x4B, right = 0x4D;
constexpr uint8_t end = 0x4F, down = 0x50, page_down = 0x51, insert = 0x52, del = 0x53;
constexpr uint8_t shift_f1 = 0x54;  // each of these three runs through F10
constexpr uint8_t ctrl_f1 = 0x5E;
constexpr uint8_t alt_f1 = 0x68;
constexpr uint8_t ctrl_left = 0x73, ctrl_right = 0x74, ctrl_end = 0x75;
constexpr uint8_t ctrl_page_down = 0x76, ctrl_home = 0x77;
constexpr uint8_t alt_1 = 0x78;  // Alt-1..Alt-9 are 78h..80h
constexpr uint8_t alt_0 = 0x81, alt_minus = 0x82, alt_equals = 0x83;
constexpr uint8_t ctrl_page_up = 0x84;
constexpr uint8_t f11 = 0x85, f12 = 0x86;

// The main block's rows, unshifted and shifted, and each row's first code.
constexpr char kRow1[] = "1234567890-=", kRow1Shifted[] = "!@#$%^&*()_+";
constexpr char kRowQ[] = "qwertyuiop[]", kRowQShifted[] = "QWERTYUIOP{}";
constexpr char kRowA[] = "asdfghjkl;'`", kRowAShifted[] = "ASDFGHJKL:\"~";
constexpr char kRowZ[] = "\\zxcvbnm,./", kRowZShifted[] = "|ZXCVBNM<>?";
constexpr uint8_t row_1 = 0x02, row_q = 0x10, row_a = 0x1E, row_z = 0x2B;
constexpr uint8_t space = 0x39;

constexpr uint8_t in_row(const char* row, const char* shifted, uint8_t ch, uint8_t first) {
  for (int i = 0; row[i]; ++i)
    if (uint8_t(row[i]) == ch || uint8_t(shifted[i]) == ch) return uint8_t(first + i);
  return 0;
}

}  // namespace zrk::scan

namespace zrk {

// Scan code of an ordinary character as a US PC keyboard gives it (a
// control character: its Ctrl-letter key); 0 for none.
constexpr uint8_t scan_code_of(uint8_t ch) {
  switch (ch) {
    case 27: return scan::escape;
    case 8: return scan::backspace;
    case 9: return scan::tab;
    case 13: return scan::enter;
    case 10: return scan::enter;
    case ' ': return scan::space;
    default: break;
  }
  if (ch >= 1 && ch <= 26) ch = uint8_t('a' + ch - 1);  // Ctrl-letter
  uint8_t s = 0;
  if ((s = scan::in_row(scan::kRow1, scan::kRow1Shifted, ch, scan::row_1))) return s;
  if ((s = scan::in_row(scan::kRowQ, scan::kRowQShifted, ch, scan::row_q))) return s;
  if ((s = scan::in_row(scan::kRowA, scan::kRowAShifted, ch, scan::row_a))) return s;
  if ((s = scan::in_row(scan::kRowZ, scan::kRowZShifted, ch, scan::row_z))) return s;
  return 0;
}

}  // namespace zrk
