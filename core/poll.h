// The polls every long-running part of the run-time makes: the Escape
// look-ahead, and the check that turns a pending critical DOS error or
// Escape into an error.
#pragma once
#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"

namespace zrk {

// Sets the Escape flag when the first key typed since the last look is an
// Escape; nothing is removed from the BIOS buffer.
inline void escape_lookahead(Interp& in) { in.hooks.escape_lookahead(in); }

// Before each statement and after DOS calls: a pending critical DOS error
// or Escape becomes an error.
inline bool critical_or_escape_pending(const Interp& in) {
  return (in.pc.dos.critical_status() & 0x0800) ||
         (in.ws[cell::sys_flags] & cell::flag_escape_pending);
}
inline void check_critical_and_escape(Interp& in) {
  if (critical_or_escape_pending(in)) in.hooks.raise_pending_critical_or_escape(in);
}

}  // namespace zrk
