// What core and the lower folders call in the folders above them. Each
// folder fills in its own entries when it installs its handlers
// (install_handlers), so every entry is set before a program runs.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;
struct GraphicsHooks;
enum class Next : uint8_t;

struct Hooks {
  // The statement loop's entries that are not keyword tokens.
  Next (*assignment)(Interp&) = nullptr;              // LET without its keyword (statements)
  void (*command_line)(Interp&, uint16_t) = nullptr;  // a "*" line (os)
  void (*function_return)(Interp&) = nullptr;         // "=" ending an FN body (statements)
  void (*assembly)(Interp&) = nullptr;                // "[" (assembler)

  // Integer expressions for the variable store's subscripts and indirection (expr).
  int32_t (*eval_integer)(Interp&) = nullptr;
  int32_t (*eval_factor_integer)(Interp&) = nullptr;

  // Polls: the Escape look-ahead (input); raising the pending critical
  // error or Escape (os).
  void (*escape_lookahead)(Interp&) = nullptr;
  void (*raise_pending_critical_or_escape)(Interp&) = nullptr;

  // The built-in routine behind wrch_vector (os), and dropping a VDU
  // sequence still waiting for parameters (screen).
  void (*builtin_write_char)(Interp&, uint8_t) = nullptr;
  void (*vdu_abandon_sequence)(Interp&) = nullptr;
  // The graphics folder's entries for the VDU driver (screen/graphics_hooks.h).
  const GraphicsHooks* graphics = nullptr;
  // The next byte of the open *EXEC file, which closes at its end (os).
  uint8_t (*exec_read_byte)(Interp&) = nullptr;

  // The exit path before the vectors are restored: channels closed,
  // keyboard and sound flushed.
  void (*close_down)(Interp&) = nullptr;
};

}  // namespace zrk
