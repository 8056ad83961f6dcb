#include "statements/control_stack.h"

#include <cassert>

#include "core/stack_space.h"
#include "core/text.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {

// Whether size is that of a frame of this kind.
constexpr bool frame_size_fits(FrameKind kind, uint16_t size) {
  switch (kind) {
    case kFrameErrorLocal: return size == kErrorLocalFrameSize;
    case kFrameGosub:
    case kFrameRepeat:
    case kFrameProc:
    case kFrameFn: return size == kReturnFrameSize;
    case kFrameFor: return size == kForFrameSize;
    case kFrameLocal: return size == kNumericLocalFrameSize || size >= frame::local_data;
  }
  return false;
}

}  // namespace

uint16_t push_frame(Interp& in, uint16_t size, FrameKind kind) {
  assert(frame_size_fits(kind, size));
  stack_space_check(in);
  in.sp = uint16_t(in.sp - size);
  in.set_word(in.sp, kind);
  return in.sp;
}

void drop_frame(Interp& in, uint16_t size) { in.sp = uint16_t(in.sp + size); }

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

void push_local_frame(Interp& in, VarRef ref) {
  if (is_string_type(ref.type)) {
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
    return;
  }
  Workspace ws = in.ws;  // a local: stores through ws would reload in.ws
  uint8_t exponent = 0;
  uint8_t value[4] = {ws[ref.addr], 0, 0, 0};
  if (ref.type != kTypeByte) {
    for (uint16_t i = 1; i < 4; ++i) value[i] = ws[ref.addr + i];
    if (ref.type == kTypeReal) exponent = ws[ref.addr + real_var::exponent];
  }
  uint16_t f = push_frame(in, kNumericLocalFrameSize, kFrameLocal);
  ws[f + frame::local_var] = uint8_t(ref.addr);
  ws[f + frame::local_var + 1] = uint8_t(ref.addr >> 8);
  ws[f + frame::local_size] = exponent;
  ws[f + frame::local_type] = ref.type;
  // The high word, then the low word.
  ws[f + frame::local_data] = value[2];
  ws[f + frame::local_data + 1] = value[3];
  ws[f + frame::local_data + 2] = value[0];
  ws[f + frame::local_data + 3] = value[1];
}

void restore_local_frame(Interp& in) {
  uint16_t f = in.sp;
  VarRef ref{in.word(uint16_t(f + frame::local_var)), in.ws[f + frame::local_type]};
  if (is_string_type(ref.type)) {
    uint8_t length = in.ws[f + frame::local_size];
    // The saved characters stay on the stack until the store has copied them.
    store_value(in, ref, Value::of_string(uint16_t(f + frame::local_data), length));
    drop_frame(in, uint16_t(frame::local_data + length));
    return;
  }
  Workspace ws = in.ws;
  const uint8_t value[4] = {ws[f + frame::local_data + 2],
                            ws[f + frame::local_data + 3],
                            ws[f + frame::local_data],
                            ws[f + frame::local_data + 1]};
  const uint8_t exponent = ws[f + frame::local_size];
  ws[ref.addr] = value[0];
  if (ref.type != kTypeByte) {
    for (uint16_t i = 1; i < 4; ++i) ws[ref.addr + i] = value[i];
    if (ref.type == kTypeReal) ws[ref.addr + real_var::exponent] = exponent;
  }
  drop_frame(in, kNumericLocalFrameSize);
}

uint16_t unwind_locals(Interp& in) {
  for (;;) {
    uint16_t kind = top_frame_kind(in);
    if (kind == kFrameErrorLocal) {
      pop_error_local_frames(in);
    } else if (kind == kFrameLocal) {
      restore_local_frame(in);
    } else {
      return kind;
    }
  }
}

}  // namespace zrk
