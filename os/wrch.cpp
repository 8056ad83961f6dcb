#include "os/wrch.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "os/channels.h"
#include "platform/pc.h"
#include "screen/vdu.h"

namespace zrk {

void builtin_write_char(Interp& in, uint8_t c) {
  const uint16_t opt = in.word(cell::opt_output);
  if (opt != 0) {
    const uint16_t handle = uint16_t(((opt + 1) & 3) + 1);
    in.pc.dos.write(handle, &c, 1);
  } else {
    vdu_write(in, c);
  }
  const uint16_t spool = in.word(cell::spool_handle);
  if (spool == 0) return;
  // Cleared while writing so that output caused by the write cannot recurse
  // into the file; a write that raises an error leaves the spool stopped.
  in.set_word(cell::spool_handle, 0);
  channel_write_byte(in, spool, c);
  in.set_word(cell::spool_handle, spool);
}

}  // namespace zrk
