// What the run-time does before every statement, on any path: stmt_ptr set,
// the Escape countdown (a look-ahead every kEscapePollInterval statements,
// when a host stop is taken too), a pending critical DOS error or Escape
// raised, the statement budget taken.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/loop.h"
#include "core/poll.h"
#include "core/workspace.h"
#include "core/workspace_map.h"
#include "platform/host_stop.h"

namespace zrk {

constexpr uint8_t kEscapePollInterval = 20;

// The start of a statement whose countdown has run out.
[[gnu::noinline]] void begin_polled_statement(Interp& in);

// The statement at in.ptr is about to start.
[[gnu::always_inline]] inline void begin_statement(Interp& in) {
  const Workspace ws = in.ws;  // its pointers stay in registers across the stores
  // Read before the stores, which cannot change it.
  const bool pending = critical_or_escape_pending(in);
  ws.store16_unmarked(cell::stmt_ptr, in.ptr);
  const uint8_t polls = uint8_t(ws[cell::escape_poll_count] - 1);
  ws.store_unmarked(cell::escape_poll_count, polls);
  if (polls == 0) [[unlikely]] return begin_polled_statement(in);
  if (pending) [[unlikely]] in.hooks.raise_pending_critical_or_escape(in);
  if (--in.statements_left == 0) [[unlikely]] exit_to_dos(in);
}

// in.ptr on a length byte: the end marker ends the run (END); otherwise the
// line number is passed, traced while TRACE is on, and in.ptr left on the text.
inline void begin_line(Interp& in) {
  const uint16_t line = in.ptr;
  if (in.ws[line] == 0) [[unlikely]] end_of_run(in);
  in.ptr = uint16_t(line + 3);
  if (in.word(cell::trace_limit) != 0) [[unlikely]] trace_line(in, in.word(uint16_t(line + 1)));
}

}  // namespace zrk
