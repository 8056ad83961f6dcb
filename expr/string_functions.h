// String functions of the function table: each is entered with in.ptr just
// after its token and builds its result in the string accumulator.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

struct Interp;

Value left_function(Interp& in);     // LEFT$(s, n)
Value right_function(Interp& in);    // RIGHT$(s, n)
Value mid_function(Interp& in);      // MID$(s, p [, n])
Value instr_function(Interp& in);    // INSTR(a, b [, p])
Value string_function(Interp& in);   // STRING$(n, s)
Value chr_function(Interp& in);      // CHR$ n
Value asc_function(Interp& in);      // ASC s
Value len_function(Interp& in);      // LEN s
Value str_function(Interp& in);      // STR$ x, STR$~ x
Value val_function(Interp& in);      // VAL s
Value eval_function(Interp& in);     // EVAL s

// Their results from arguments already read.
Value left_of(Value s, uint8_t n);
Value right_of(Interp& in, const Value& s, uint8_t n);
Value mid_from(Interp& in, Value s, uint8_t p);   // MID$(s, p)
Value chr_of(Interp& in, int32_t code);
Value asc_of(const Interp& in, const Value& s);

}  // namespace zrk
