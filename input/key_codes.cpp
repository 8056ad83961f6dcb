/*
 * Turns an extended key's scan code into its one-byte key code through a table built at compile
 * time. The table starts as zeros, so a scan code given no entry reads as 0, the same answer
 * translate_scan gives for one past the table's end.
 */
#include "input/key_codes.h"

#include <array>

#include "platform/keyboard.h"
#include "platform/scan_codes.h"

namespace zrk {

namespace {

// The table's last index. An entry added for a higher scan code needs this raised, or the constant
// initialiser will not compile.
constexpr uint8_t kLastTranslated = scan::ctrl_page_up;

constexpr auto kCodes = [] {
  using namespace key_code;
  std::array<uint8_t, kLastTranslated + 1> t{};
  t[scan::ctrl_2] = ctrl_2;
  t[scan::tab] = shift_tab;
  for (int n = 0; n < 10; ++n) {
    // n = 9 is F10: &91 + 9 = &9A, one below shift_tab.
    t[scan::f1 + n] = uint8_t(f1 + n);
    t[scan::shift_f1 + n] = uint8_t(shift_f1 + n);
    t[scan::ctrl_f1 + n] = uint8_t(ctrl_f1 + n);
    t[scan::alt_f1 + n] = uint8_t(alt_f1 + n);
  }
  for (int n = 0; n < 9; ++n) t[scan::alt_1 + n] = uint8_t(alt_1 + n);
  t[scan::home] = home, t[scan::up] = up, t[scan::page_up] = page_up;
  t[scan::left] = left, t[scan::right] = right;
  t[scan::end] = end, t[scan::down] = down, t[scan::page_down] = page_down;
  t[scan::insert] = insert, t[scan::del] = del;
  t[scan::ctrl_left] = ctrl_left, t[scan::ctrl_right] = ctrl_right;
  t[scan::ctrl_end] = ctrl_end, t[scan::ctrl_page_down] = ctrl_page_down;
  t[scan::ctrl_home] = ctrl_home, t[scan::ctrl_page_up] = ctrl_page_up;
  t[scan::alt_0] = alt_0, t[scan::alt_minus] = alt_minus, t[scan::alt_equals] = alt_equals;
  // Alt with a letter gives the letter's scan code; keypad "/" gives the "/" key's.
  for (uint8_t c = 'A'; c <= 'Z'; ++c) t[scan_code_of(c)] = uint8_t(alt_letters + c - '@');
  t[scan_code_of('/')] = keypad_slash;
  return t;
}();

}  // namespace

uint8_t translate_scan(uint8_t scan) { return scan <= kLastTranslated ? kCodes[scan] : 0; }

}  // namespace zrk
