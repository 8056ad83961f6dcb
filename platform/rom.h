// The trap area of the ROM segment (F000h): one stub per interrupt vector,
// the built-in routines behind the workspace routine vectors, and the return
// address of calls from C++ into 8086 code. Each stub starts with the byte
// F1h; the CPU treats F1h inside this area as a trap (elsewhere it is the
// 8086's second LOCK prefix). Other ROM contents (fonts) lie above
// rom::trap_area_end.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

// The trap area of the ROM segment. Other ROM contents (fonts) lie above
// rom::trap_area_end.
namespace rom {
constexpr uint16_t segment = 0xF000;
// F000:0000 + 4 * n: the stub of interrupt n.
constexpr uint16_t interrupt_stub(uint8_t vector) { return uint16_t(vector * 4); }
// Built-in routines behind the workspace routine vectors.
enum class Routine : uint8_t { rdch, wrch, inkey, cli };
constexpr int kRoutines = 4;
constexpr uint16_t routine_stub(Routine r) { return uint16_t(0x400 + 4 * int(r)); }
constexpr uint16_t rdch = routine_stub(Routine::rdch);    // F000:0400
constexpr uint16_t wrch = routine_stub(Routine::wrch);    // F000:0404
constexpr uint16_t inkey = routine_stub(Routine::inkey);  // F000:0408
constexpr uint16_t cli = routine_stub(Routine::cli);      // F000:040C
// The routine whose built-in address a vector cell (&300, &304, &308,
// &30C) holds at start-up.
constexpr Routine routine_for_vector(uint16_t cell) { return Routine((cell - 0x300) / 4); }
// Native interrupt handlers the run-time points vectors at itself; each
// has its own stub, entered like an interrupt stub, so it can chain to the
// vector it replaced (Cpu::call_handler).
enum class Handler : uint8_t { ctrl_c, critical_error, timer_tick };
constexpr int kHandlers = 3;
constexpr uint16_t handler_stub(Handler h) { return uint16_t(0x480 + 4 * int(h)); }
// The texts of the Alt-letter keys (input/keys.cpp writes them).
constexpr uint16_t alt_key_texts = 0x0600;
// The far return address call_far pushes; reaching it ends the call.
constexpr uint16_t return_stub = 0x0440;
constexpr uint16_t trap_area_end = 0x0800;
// The ROM segment is read-only to 8086 code, as on a PC.
constexpr uint32_t rom_start = uint32_t(segment) << 4;
// The stack of interrupts the platform raises while no 8086 code runs
// (the timer tick): 2 KB of free low memory below the program prefix.
constexpr uint16_t native_stack_segment = 0x0080;
constexpr uint16_t native_stack_top = 0x0800;
}  // namespace rom

// Writes the stubs and points all 256 interrupt vectors at them.
void install_trap_stubs(PC& pc);

}  // namespace zrk
