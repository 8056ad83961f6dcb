#include "core/install.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/tokens.h"
#include "os/channel_functions.h"
#include "os/commands.h"
#include "platform/cpu.h"
#include "platform/pc.h"

namespace zrk {

void install_os_handlers(Interp& in) {
  set_function(in, tok::kOpenIn, function_openin);
  set_function(in, tok::kOpenOut, function_openout);
  set_function(in, tok::kOpenUp, function_openup);
  set_function(in, tok::kPtr, function_ptr);
  set_function(in, tok::kBget, function_bget);
  set_function(in, tok::kExt, function_ext);
  set_function(in, tok::kEof, function_eof);
  // The built-in routine behind cli_vector: DX = the command line.
  in.pc.cpu.set_routine_service(rom::Routine::cli,
                                [&in](Registers& r) { interpret_command(in, r.dx); });
  in.pc.dos.set_screen_output(
      [](void* context, uint8_t c) { write_char(*static_cast<Interp*>(context), c); }, &in);
  in.pc.dos.set_terminate([&in] { exit_to_dos(in); });
}

}  // namespace zrk
