// Interp: the run-time's state. Everything a BASIC program can see lives in
// the workspace bytes; this struct holds only the pointers the interpreter
// keeps between them (program pointer, control-stack pointer) and the
// dispatch tables. One Interp is passed to every run-time operation.
#pragma once
#include <cstdint>
#include <bit>
#include <cstring>
#include "core/hooks.h"
#include "core/tokens.h"
#include "core/value.h"
#include "core/workspace.h"
#include "core/workspace_map.h"
#include "platform/fast_paths.h"

namespace zrk {

struct Interp;
class PC;
struct PromptSession;

static_assert(std::endian::native == std::endian::little);

// Where the statement loop continues after a handler.
enum class Next : uint8_t {
  Statement,  // ptr is at the end of the handler's statement
  Line,       // ptr is on the length byte of a program line (a jump)
};

// Statement handlers (tokens &C6-&FF): entered with ptr on the first
// non-space character after the keyword.
using StatementHandler = Next (*)(Interp&);
// Function handlers (tokens &8E-&C5): entered with ptr just after the token.
using FunctionHandler = Value (*)(Interp&);

constexpr int kStatementTokens = 0x100 - tok::kFirstStatement;            // 58
constexpr int kFunctionTokens = tok::kFirstStatement - tok::kFirstFunction;  // 56

struct Interp {
  explicit Interp(PC& machine);
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  PC& pc;
  // 64 KB workspace; every interpreter address is an offset here. Stores
  // go through the memory watch.
  Workspace ws;

  uint16_t ptr = 0;   // program pointer: current position in tokenized text
  uint16_t sp = 0;    // control-stack pointer (grows down from HIMEM)

  // The message REPORT prints (stored form, &00-ended); error_msg_ptr (&EE)
  // stands for it.
  uint8_t report_text[256] = {};
  // The host is told an untrapped error's text ("MESSAGE at line N") when
  // it has installed this; context is report_context.
  void (*report_untrapped)(void* context, const char* text) = nullptr;
  void* report_context = nullptr;
  int exit_status = 0;   // the process's, once the run has ended
  bool exiting = false;  // the exit path is running
  // Statements the run may still start; the exit path ends it when they
  // are spent (a harness bounds endless programs with it).
  uint64_t statements_left = UINT64_MAX;
  // The interactive session holding the run-time, if any: the end of a run
  // returns to its prompt.
  PromptSession* prompt_session = nullptr;

  // FN calls running (nested statement loops) and the result the innermost
  // one's "=" hands back.
  int fn_depth = 0;
  Value fn_result{};

  // The calling thread's stack from the lowest address the run-time may
  // reach to its top (core/native_stack.h).
  struct NativeStack {
    const char* floor = nullptr;
    const char* top = nullptr;
  } native_stack;

  // Decimal literals that need the real arithmetic, remembered with the
  // text they were read from and the two bytes after it; a hit needs the
  // same bytes at the same address, so the cache never changes a result.
  struct LiteralCacheEntry {
    uint16_t addr = 0;
    uint8_t length = 0;  // bytes compared: the literal and the two bytes after it
    uint8_t text[15] = {};
    Value value{};
  };
  static constexpr int kLiteralCacheSize = 64;
  LiteralCacheEntry literal_cache[kLiteralCacheSize];

  StatementHandler statements[kStatementTokens] = {};
  FunctionHandler functions[kFunctionTokens] = {};
  Hooks hooks;

  // Decoded statements: runs from the statement the loop is at (in.ptr,
  // its start made) form after form, making each later statement's start
  // itself. Returns -1 at a statement (its start made) to be read from the
  // text, or says how the loop goes on (0: next statement, 1: the line at
  // ptr, 2: a function has returned).
  int (*run_decoded)(Interp&) = nullptr;
  // Their store, which free_decoded (set with it) deletes.
  void* decoded = nullptr;
  void (*free_decoded)(void*) = nullptr;

  // Multi-byte workspace access, wrapping at &FFFF as the 8086 would.
  // (The workspace is little-endian like the host; an access that does not
  // wrap is a single load or store.)
  uint16_t word(uint16_t a) const {
    if (kFastPaths && a != 0xFFFF) {
      uint16_t v;
      std::memcpy(&v, ws.data() + a, 2);
      return v;
    }
    return uint16_t(ws[a] | ws[a + 1] << 8);
  }
  void set_word(uint16_t a, uint16_t v) {
    if (kFastPaths && a != 0xFFFF) { ws.store16(a, v); return; }
    ws.store(a, uint8_t(v));
    ws.store(uint16_t(a + 1), uint8_t(v >> 8));
  }
  uint32_t dword(uint16_t a) const {
    if (kFastPaths && a <= 0xFFFC) {
      uint32_t v;
      std::memcpy(&v, ws.data() + a, 4);
      return v;
    }
    return word(a) | uint32_t(word(uint16_t(a + 2))) << 16;
  }
  void set_dword(uint16_t a, uint32_t v) {
    if (kFastPaths && a <= 0xFFFC) { ws.store32(a, v); return; }
    set_word(a, uint16_t(v));
    set_word(uint16_t(a + 2), uint16_t(v >> 16));
  }

  // HIMEM as a 32-bit value (the cell's 0 stands for 65536).
  uint32_t himem() const {
    uint16_t h = word(cell::himem);
    return h == 0 ? 0x10000u : h;
  }
  uint8_t flags() const { return ws[cell::sys_flags]; }
};

}  // namespace zrk
