/*
 * Moves string text within the workspace: into variables, to CR-ended strings at an address, and
 * into the accumulator. Variables grow only at the top of the heap, by moving free_ptr.
 */
#include "memory/strings.h"

#include <cassert>
#include <cstring>

#include "core/errors.h"
#include "core/stack_space.h"
#include "core/text.h"

namespace zrk {

void copy_wrapping(Interp& in, uint16_t to, uint16_t from, uint16_t n) {
  // In the direction that keeps an overlapping source intact.
  if (uint16_t(to - from) < n) {
    // With to = from + 2 and n = 5, an upward copy would overwrite bytes 2 to 4 before reading
    // them, so this one runs from the last byte down.
    for (uint16_t i = n; i-- > 0;) in.ws[to + i] = in.ws[from + i];
  } else {
    for (uint16_t i = 0; i < n; ++i) in.ws[to + i] = in.ws[from + i];
  }
}

void store_growing(Interp& in, uint16_t descriptor, const Value& s) {
  const uint8_t n = s.str_len, capacity = in.ws[descriptor + string_desc::capacity];
  uint16_t text = in.word(uint16_t(descriptor + string_desc::text));
  const uint16_t free = in.word(cell::free_ptr);
  // Text that already ends at free_ptr grows where it is: at &3000 with capacity 5 and free_ptr
  // &3005, 8 bytes move free_ptr to &3008.
  if (uint16_t(text + capacity) != free) text = free;  // move to the top of the heap
  copy_bytes(in, text, s.str_addr, n);
  in.ws[descriptor + string_desc::length] = n;
  in.ws[descriptor + string_desc::capacity] = n;
  in.set_word(uint16_t(descriptor + string_desc::text), text);
  in.set_word(cell::free_ptr, uint16_t(text + n));
  stack_space_check(in);
}

void store_string(Interp& in, VarRef ref, const Value& s) {
  assert(s.is_string() && is_string_type(ref.type));
  if (ref.type == kTypeStringVar) {
    store_string_var(in, ref.addr, s);
  } else {
    copy_bytes(in, ref.addr, s.str_addr, s.str_len);
    // The CR takes one byte beyond the text and is written last, so it cannot overwrite source
    // bytes still to be copied.
    in.ws[ref.addr + s.str_len] = kCR;
  }
}

void store_string_from_accumulator(Interp& in, VarRef ref, uint8_t length) {
  store_string(in, ref, Value::of_string(kAccumulator, length));
}

Value read_cr_string(Interp& in, uint16_t addr) {
  uint16_t n = 0;
  while (n < 255 && in.ws[addr + n] != kCR) ++n;
  // With no CR in the first 255 bytes, n stops at 255, which still fits the length byte.
  copy_bytes(in, kAccumulator, addr, n);
  return Value::of_string(kAccumulator, uint8_t(n));
}

Value copy_to_accumulator(Interp& in, const Value& s) {
  assert(s.is_string());
  copy_bytes(in, kAccumulator, s.str_addr, s.str_len);
  in.ws[kAccumulator + s.str_len] = kCR;
  return Value::of_string(kAccumulator, s.str_len);
}

}  // namespace zrk
