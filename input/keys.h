// Key input: the built-in read-character and read-key routines, Escape.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

uint8_t read_char(Interp& in);                        // through rdch_vector
int read_key_timed(Interp& in, uint16_t centiseconds);  // through inkey_vector; -1 on time-out
void escape_lookahead(Interp& in);                    // every 20 statements
void flush_key_input(Interp& in);                     // key poll until empty, one look-ahead

// *KEY n: gives function key n (0-23) the length bytes of text, as many as
// the function-key area has room for; returns the number stored.
int define_function_key(Interp& in, uint8_t key, const uint8_t* text, int length);

}  // namespace zrk
