/*
 * Saves error-trap cells and variables in frames on the downward-growing stack and puts them back.
 * Restoring reads the frame at the stack pointer, so frames must come off in the reverse of the
 * order they were pushed, and each is dropped by the size it was pushed with.
 */
#include "statements/control_stack.h"

#include <cassert>

#include "core/stack_space.h"
#include "core/text.h"
#include "core/workspace_map.h"

namespace zrk {

void push_error_local_frame(Interp& in) {
  uint16_t mark = in.word(cell::error_stack_mark);
  uint16_t handler = in.word(cell::error_handler_ptr);
  uint16_t f = push_frame(in, kErrorLocalFrameSize, kFrameErrorLocal);
  in.set_word(uint16_t(f + frame::saved_mark), mark);
  in.set_word(uint16_t(f + frame::saved_handler), handler);
}

void pop_error_local_frames(Interp& in) {
  // With several frames on top, the oldest is popped last, so its values are the ones that stay.
  while (top_frame_kind(in) == kFrameErrorLocal) {
    in.set_word(cell::error_stack_mark, in.word(uint16_t(in.sp + frame::saved_mark)));
    in.set_word(cell::error_handler_ptr, in.word(uint16_t(in.sp + frame::saved_handler)));
    drop_frame(in, kErrorLocalFrameSize);
  }
}

void push_string_local_frame(Interp& in, VarRef ref) {
  uint16_t text;
  uint8_t length;
  if (ref.type == kTypeStringVar) {
    length = in.ws[ref.addr + string_desc::length];
    text = in.word(uint16_t(ref.addr + string_desc::text));
  } else {
    // Text without a descriptor sits at the address itself and ends at a carriage return; with
    // none in reach it is cut at 255, the most the length byte holds.
    text = ref.addr;
    length = 0;
    while (length < 255 && in.ws[text + length] != kCR) ++length;
  }
  uint16_t f = push_frame(in, uint16_t(frame::local_data + length), kFrameLocal);
  in.set_word(uint16_t(f + frame::local_var), ref.addr);
  in.ws[f + frame::local_size] = length;
  in.ws[f + frame::local_type] = ref.type;
  for (uint16_t i = 0; i < length; ++i)
    in.ws[f + frame::local_data + i] = in.ws[text + i];
}

void restore_string_local_frame(Interp& in, VarRef ref) {
  const uint16_t f = in.sp;
  const uint8_t length = in.ws[f + frame::local_size];
  // The saved characters stay on the stack until the store has copied them.
  store_value(in, ref, Value::of_string(uint16_t(f + frame::local_data), length));
  drop_frame(in, uint16_t(frame::local_data + length));
}

void restore_any_local_frame(Interp& in) {
  const uint16_t f = in.sp;
  // The eight bytes after the kind word, as place_number_local_frame stores them.
  uint64_t fields = 0;
  // One copy works only if the frame does not run past the end of the 64K; otherwise the addresses
  // wrap and are taken byte by byte.
  if (f <= 0x10000 - kNumericLocalFrameSize) {
    std::memcpy(&fields, in.ws.data() + f + frame::local_var, 8);
  } else {
    for (uint16_t i = 8; i-- > 0;) fields = fields << 8 | in.ws[uint16_t(f + frame::local_var + i)];
  }
  const VarRef ref{uint16_t(fields), uint8_t(fields >> 24)};
  // The high word, then the low word.
  const uint32_t saved = uint32_t(fields >> 32);
  // The high word was stored first, so &12345678 is read as &56781234 and the halves are swapped
  // back.
  const uint32_t value = saved << 16 | saved >> 16;
  // Any type but these three (a poked frame's) is restored as an integer.
  const bool dword = ref.type == kTypeInteger ||
                     (ref.type != kTypeReal && ref.type != kTypeByte && !is_string_type(ref.type));
  if (dword) {
    in.set_dword(ref.addr, value);
  } else if (is_string_type(ref.type)) {
    // A string frame has a size of its own, so the string routine drops it.
    return restore_string_local_frame(in, ref);
  } else if (ref.type == kTypeByte) {
    in.ws[ref.addr] = uint8_t(value);
  } else {
    // The exponent, from bits 16-23, becomes the fifth byte.
    const uint64_t bytes = value | (fields >> 16 & 0xFF) << 32;
    in.ws.store_small(ref.addr, reinterpret_cast<const uint8_t*>(&bytes), real_var::size);
  }
  drop_frame(in, kNumericLocalFrameSize);
}
}  // namespace zrk
