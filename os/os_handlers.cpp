#include "core/errors.h"
#include "core/install.h"
#include "core/text.h"
#include "expr/eval.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/tokens.h"
#include "os/channels.h"
#include "os/commands.h"
#include "platform/cpu.h"
#include "platform/pc.h"

namespace zrk {

namespace {

constexpr int kMissingHash = 45;

// "#" and the channel factor.
int32_t channel_argument(Interp& in) {
  if (peek_char(in) != '#') raise_error(kMissingHash);
  ++in.ptr;
  return eval_factor_integer(in);
}

template <int mode>
Value open_function(Interp& in) {
  return Value::of_int(open_channel_named(in, eval_factor_string(in), mode));
}

Value bget_function(Interp& in) { return Value::of_int(channel_read_byte(in, channel_argument(in))); }
Value eof_function(Interp& in) { return Value::of_int(channel_eof(in, channel_argument(in)) ? -1 : 0); }
Value ext_function(Interp& in) { return Value::of_int(int32_t(channel_ext(in, channel_argument(in)))); }
Value ptr_function(Interp& in) { return Value::of_int(int32_t(channel_ptr(in, channel_argument(in)))); }

void screen_output(void* context, uint8_t c) { write_char(*static_cast<Interp*>(context), c); }

}  // namespace

void install_os_handlers(Interp& in) {
  set_function(in, tok::kOpenIn, open_function<0>);
  set_function(in, tok::kOpenOut, open_function<1>);
  set_function(in, tok::kOpenUp, open_function<2>);
  set_function(in, tok::kPtr, ptr_function);
  set_function(in, tok::kBget, bget_function);
  set_function(in, tok::kExt, ext_function);
  set_function(in, tok::kEof, eof_function);
  // The built-in routine behind cli_vector: DX = the command line.
  in.pc.cpu.set_routine_service(rom::Routine::cli, [&in](Registers& r) { interpret_command(in, r.dx); });
  in.pc.dos.set_screen_output(screen_output, &in);
  in.pc.dos.set_terminate([&in] { exit_to_dos(in); });
}

}  // namespace zrk
