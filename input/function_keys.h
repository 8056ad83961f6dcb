// The function-key area (&400-&4FF): 24 entries, keys 0-23 in order, each
// a length byte and that many characters, packed from &400.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

constexpr int kFunctionKeys = 24;

// Workspace offset and length of key n's text; false when walking the
// entries leaves the area (it is corrupt).
bool function_key_text(const Interp& in, int key, uint16_t& text, uint8_t& length);

// *KEY n: gives function key n (0-23) the length bytes of text, as many as
// the area has room for, and returns the number stored. A corrupt area is
// reset to 24 empty texts first.
int define_function_key(Interp& in, uint8_t key, const uint8_t* text, int length);

}  // namespace zrk
