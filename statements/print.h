// PRINT and PRINT#: item lists, number fields, tabulation.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

Next statement_print(Interp& in);

// The PRINT items INPUT shares: in.ptr just after the ', TAB( or SPC
// token c; prints what the item asks for.
void print_layout_item(Interp& in, uint8_t c);
// Items ', TAB( and SPC start with these bytes.
bool is_layout_item(uint8_t c);

// An item list between its items: the field a number is printed in, hex
// for the next number, and whether the list ends without a new line.
struct PrintState {
  uint8_t field_width;
  bool hex;
  bool no_newline;
};
PrintState print_start(const Interp& in);
// The items ~ ; , and ' (c).
void print_mark(Interp& in, PrintState& state, uint8_t c);
// An expression's value as the list prints it.
void print_item_value(Interp& in, PrintState& state, const Value& v);
// The list has ended.
void print_finish(Interp& in, const PrintState& state);

}  // namespace zrk
