/*
 * Connects the operating-system routines to the interpreter core. install_os_handlers fills three
 * kinds of entry: function tokens, the hooks the core calls, and the services that emulated 8086
 * code and DOS call back into. After that, control arrives here through those entries, each
 * passing the same Interp on.
 */
#include "core/install.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "input/keys.h"
#include "os/channel_functions.h"
#include "os/channels.h"
#include "os/clock.h"
#include "os/commands.h"
#include "os/dos_errors.h"
#include "os/wrch.h"
#include "platform/cpu.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// The next byte of the *EXEC file; at its end the file is closed.
uint8_t exec_read_byte(Interp& in) {
  const uint16_t exec = in.word(cell::exec_handle);
  const uint8_t c = channel_read_byte(in, exec);
  // End of file is tested after the read, so the last byte is still returned and the cell is
  // already 0 when the caller looks again.
  if (channel_eof(in, exec)) {
    in.set_word(cell::exec_handle, 0);
    close_channel(in, exec);
  }
  return c;
}

void close_down(Interp& in) {
  close_all_channels(in, true);
  flush_keyboard(in);
}

}  // namespace

void install_os_handlers(Interp& in) {
  set_function(in, tok::kOpenIn, function_openin);
  set_function(in, tok::kOpenOut, function_openout);
  set_function(in, tok::kOpenUp, function_openup);
  set_function(in, tok::kPtr, function_ptr);
  set_function(in, tok::kBget, function_bget);
  set_function(in, tok::kExt, function_ext);
  set_function(in, tok::kEof, function_eof);
  set_function(in, tok::kTime, time_function);
  // The hook goes through cli_vector. The cli service below calls interpret_command instead,
  // because command_line would lead back to the vector.
  in.hooks.command_line = command_line;
  in.hooks.raise_pending_critical_or_escape = raise_pending_critical_or_escape;
  in.hooks.builtin_write_char = builtin_write_char;
  in.hooks.exec_read_byte = exec_read_byte;
  in.hooks.close_down = close_down;
  // 8086 code that calls the built-in write-character address.
  in.pc.cpu.set_routine_service(rom::Routine::wrch,
                                [&in](Registers& r) { builtin_write_char(in, r.al()); });
  // The built-in routine behind cli_vector: DX = the command line.
  in.pc.cpu.set_routine_service(rom::Routine::cli,
                                [&in](Registers& r) { interpret_command(in, r.dx); });
  // The callbacks keep a pointer or reference to in, so the Interp must stay in place for as long
  // as they can be called.
  in.pc.dos.set_screen_output(
      [](void* context, uint8_t c) { write_char(*static_cast<Interp*>(context), c); }, &in);
  in.pc.dos.set_terminate([&in] { exit_to_dos(in); });
}

}  // namespace zrk
