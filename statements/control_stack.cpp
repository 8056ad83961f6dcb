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

}  // namespace zrk
