#include "statements/procedures.h"
#include "core/error_trap.h"
#include "core/errors.h"
#include "core/loop.h"
#include "core/native_stack.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "memory/strings.h"
#include "memory/variables.h"
#include "statements/control_stack.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// FN bodies run as nested statement loops. The innermost call's result
// passes from "=" to call_function in in.fn_result; in.fn_depth tells "="
// whether a call is running at all.

// The end of a definition name at p: name characters, then "$" or "%".
uint16_t name_end(const Interp& in, uint16_t p) {
  while (is_name_char(in.ws[p])) ++p;
  if (in.ws[p] == '$' || in.ws[p] == '%') ++p;
  return p;
}

// Finds the node named by the len bytes at name in the list at head_cell.
// Returns its value address, or 0 with *link the word to chain a new node to.
uint16_t find_node(Interp& in, uint16_t head_cell, uint16_t name, uint16_t len, uint16_t* link) {
  uint16_t prev = head_cell;
  for (uint16_t node = in.word(head_cell); node != 0;
       node = in.word(uint16_t(node + var_node::link))) {
    uint16_t stored = uint16_t(node + var_node::name);
    uint16_t i = 0;
    while (i < len && in.ws[stored + i] == in.ws[name + i]) ++i;
    if (i == len && in.ws[stored + len] == 0) return uint16_t(stored + len + 1);
    prev = node;
  }
  if (link) *link = prev;
  return 0;
}

// Records the definition at def_pos for the name at name in the list.
void record_definition(Interp& in, uint16_t head_cell, uint16_t name, uint16_t len,
                       uint16_t def_pos) {
  uint16_t link = 0;
  uint16_t value = find_node(in, head_cell, name, len, &link);
  if (value == 0) {
    uint16_t node = in.word(cell::free_ptr);
    uint8_t last = in.ws[name + len - 1];
    if (last == '(' && len > 1) last = in.ws[name + len - 2];
    uint16_t value_size = (last == '$' || last == '%') ? 4 : real_var::size;
    in.set_word(uint16_t(node + var_node::link), 0);
    const uint16_t stored = uint16_t(node + var_node::name);
    for (uint16_t i = 0; i < len; ++i) in.ws[stored + i] = in.ws[name + i];
    in.ws[stored + len] = 0;
    value = uint16_t(stored + len + 1);
    for (uint16_t i = 0; i < value_size; ++i) in.ws[value + i] = 0;
    in.set_word(link, node);
    in.set_word(cell::free_ptr, uint16_t(value + value_size));
    stack_space_check(in);
  }
  in.set_word(value, def_pos);
}

// Walks the whole program and records every DEF FN and DEF PROC line.
void scan_definitions(Interp& in) {
  uint32_t line = in.word(cell::page);
  while (line < 0xFFFC && in.ws[line] != 0) {
    uint16_t p = uint16_t(line + 3);
    if (in.ws[p] == tok::kDef) {
      ++p;
      while (in.ws[p] == ' ') ++p;
      uint8_t kind = in.ws[p];
      if ((kind == tok::kFn || kind == tok::kProc) && is_name_char(in.ws[p + 1])) {
        uint16_t name = uint16_t(p + 1);
        uint16_t end = name_end(in, name);
        uint16_t len = uint16_t(end - name + (in.ws[end] == '(' ? 1 : 0));
        record_definition(in, kind == tok::kFn ? cell::fn_head : cell::proc_head, name, len, end);
      }
    }
    line += in.ws[line];
  }
}

uint16_t skip_spaces_at(const Interp& in, uint16_t p) {
  while (in.ws[p] == ' ') ++p;
  return p;
}

// A definition line holds at most 251 text bytes, so no definition that
// the program store can hold has more formals than this.
constexpr int kMaxFormals = 128;

struct Call {
  uint16_t frame;   // the ProcFrame or FnFrame
  uint16_t body;    // where the body starts
  uint16_t after;   // the call site after the name or the argument list
};

// Enters a PROC or FN call at in.ptr (just after the token): pushes the
// frame, saves the formals and binds the arguments.
void enter_call(Interp& in, bool is_fn, Call& call) {
  stack_space_check(in);
  uint16_t name = in.ptr;
  if (!is_name_char(in.ws[name])) raise_error(kBadCall);
  uint16_t end = name_end(in, name);
  uint16_t len = uint16_t(end - name + (in.ws[end] == '(' ? 1 : 0));
  uint16_t head = is_fn ? cell::fn_head : cell::proc_head;
  uint16_t value = find_node(in, head, name, len, nullptr);
  if (value == 0) {
    scan_definitions(in);
    value = find_node(in, head, name, len, nullptr);
    if (value == 0) raise_error(kNoSuchFnProc);
  }
  uint16_t def = in.word(value);

  call.frame = push_call_frame(in, is_fn);
  call.body = def;
  call.after = end;
  uint16_t site = skip_spaces_at(in, end);
  if (in.ws[site] != '(') return;
  def = skip_spaces_at(in, def);
  if (in.ws[def] != '(') raise_error(kSyntaxError);
  uint16_t formals = uint16_t(def + 1);

  // Save every formal's current value.
  VarRef formal[kMaxFormals];
  uint16_t separator[kMaxFormals];
  int count = 0;
  in.ptr = formals;
  for (;;) {
    if (count == kMaxFormals) raise_error(kSyntaxError);
    formal[count] = find_or_create(in);
    push_local_frame(in, formal[count]);
    uint8_t c = peek_char(in);
    separator[count++] = in.ptr++;
    if (c == ')') break;
    if (c != ',') raise_error(kMissingBracket);
  }
  call.body = in.ptr;

  // Evaluate the arguments while the formals still hold their old values.
  in.ptr = uint16_t(site + 1);
  for (int i = 0;; ++i) {
    Value v = eval_expression(in);
    if (is_string_type(formal[i].type) != v.is_string()) raise_error(kTypeMismatch);
    push_argument(in, formal[i], v);
    uint8_t fc = in.ws[separator[i]], ac = peek_char(in);
    ++in.ptr;
    if (fc == ',' && ac == ',') continue;
    if (fc == ')' && ac == ')') break;
    raise_error(kArguments);
  }
  uint16_t a = in.ptr;
  while (count-- > 0) assign_top_argument(in);
  call.after = a;
}

}  // namespace

void push_argument(Interp& in, VarRef formal, const Value& v) {
  stack_space_check(in);
  if (!v.is_string()) return place_number_argument(in, formal, v);
  const uint16_t sp = uint16_t(in.sp - kArgHeader - v.str_len);
  const uint16_t to = uint16_t(sp + kArgHeader);
  // One copy unless the string wraps or overlaps where it goes.
  if (uint32_t(v.str_addr) + v.str_len <= 0x10000 &&
      (v.str_addr + v.str_len <= to || v.str_addr >= to + v.str_len)) {
    in.ws.write(to, in.ws.data() + v.str_addr, v.str_len);
  } else {
    for (uint16_t i = 0; i < v.str_len; ++i) in.ws[to + i] = in.ws[v.str_addr + i];
  }
  in.ws[sp + 3] = v.str_len;
  in.sp = sp;
  in.set_word(sp, formal.addr);
  in.ws[sp + 2] = formal.type;
}

void assign_top_argument(Interp& in) {
  VarRef formal{in.word(in.sp), in.ws[in.sp + 2]};
  uint16_t data = uint16_t(in.sp + kArgHeader);
  if (is_string_type(formal.type)) {
    uint8_t len = in.ws[in.sp + 3];
    store_value(in, formal, Value::of_string(data, len));
    drop_frame(in, uint16_t(kArgHeader + len));
  } else {
    Value v;
    if (in.ws[data + 4] == 0) {
      v = Value::of_int(int32_t(in.dword(data)));  // the integer form needs no unpacking
    } else {
      uint8_t bytes[5];
      for (uint16_t i = 0; i < 5; ++i) bytes[i] = in.ws[data + i];
      v = unpack_real(bytes);
    }
    store_number(in, formal, v);
    drop_frame(in, uint16_t(kArgHeader + 5));
  }
}

uint16_t push_call_frame(Interp& in, bool is_fn) {
  return push_frame(in, kReturnFrameSize, is_fn ? kFrameFn : kFrameProc);
}

Value call_function(Interp& in) {
  if (native_stack_exhausted(in)) raise_error(kNoRoom);
  Call call;
  enter_call(in, true, call);
  return run_function_body(in, call.frame, call.after, call.body);
}

Value run_function_body(Interp& in, uint16_t frame, uint16_t after, uint16_t body) {
  in.set_word(uint16_t(frame + frame::position), after);
  in.ptr = body;
  FunctionBody running(in);
  return function_body_from(in, frame);
}

void trap_body_error(Interp& in, uint16_t frame, const BasicError& e) {
  const uint16_t mark = in.word(cell::error_stack_mark);
  if (mark == 0 || mark >= frame) throw;
  if (!take_error(in, e)) untrapped_error(in);
}

Value function_body_from(Interp& in, uint16_t frame) {
  for (;;) {
    try {
      statement_loop(in);
      return in.fn_result;
    } catch (const BasicError& e) {
      trap_body_error(in, frame, e);
    }
  }
}

void return_from_function(Interp& in) { return_value(in, eval_expression(in)); }


Next statement_proc(Interp& in) {
  // The loop has skipped spaces after the token; the name must follow it directly.
  if (in.ws[in.ptr - 1] == ' ') raise_error(kBadCall);
  Call call;
  enter_call(in, false, call);
  in.set_word(uint16_t(call.frame + frame::position), call.after);
  in.ptr = call.body;
  return Next::Statement;
}

Next statement_proc_in_list(Interp& in) {
  Call call;
  enter_call(in, false, call);
  uint16_t end = call.after;
  while (!at_statement_end(in.ws[end])) ++end;
  in.set_word(uint16_t(call.frame + frame::position), end);
  in.ptr = call.body;
  return Next::Statement;
}

Next statement_endproc(Interp& in) {
  return_from_procedure(in);
  return Next::Statement;
}

namespace {

// True when the text from start to end is a bare variable name (no
// subscript, no indirection): finding it again has no effects and gives the
// same variable.
bool is_plain_name(const Interp& in, uint16_t start, uint16_t end) {
  if (start == end || !is_name_char(in.ws[start])) return false;
  for (uint16_t p = start; p != end; ++p) {
    uint8_t c = in.ws[p];
    if (!is_name_char(c) && c != '%' && c != '$') return false;
  }
  return true;
}

}  // namespace

void check_local_allowed(Interp& in) {
  uint16_t kind = top_frame_kind(in);
  if (kind != kFrameProc && kind != kFrameFn && kind != kFrameLocal) raise_error(kNotLocal);
}

Next statement_local(Interp& in) {
  check_local_allowed(in);
  // The second walk sets the variables to zero. Bare names are remembered
  // from the first walk; a list with anything else is read again.
  constexpr int kRemembered = 16;
  VarRef remembered[kRemembered];
  int count = 0;
  bool all_plain = true;
  uint16_t list = in.ptr;
  for (;;) {
    skip_spaces(in);
    uint16_t start = in.ptr;
    VarRef ref = find_or_create(in);
    push_local_frame(in, ref);
    if (count < kRemembered && is_plain_name(in, start, in.ptr)) remembered[count++] = ref;
    else all_plain = false;
    if (peek_char(in) != ',') break;
    ++in.ptr;
  }
  uint16_t end = in.ptr;
  if (all_plain) {
    for (int i = 0; i < count; ++i) set_to_zero(in, remembered[i]);
    return Next::Statement;
  }
  in.ptr = list;
  for (;;) {
    set_to_zero(in, find_or_create(in));
    if (peek_char(in) != ',') break;
    ++in.ptr;
  }
  in.ptr = end;
  return Next::Statement;
}

}  // namespace zrk
