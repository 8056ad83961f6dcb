// The workspace map: every fixed cell of the 64 KB workspace, by offset.
// All multi-byte cells are little-endian.
#pragma once
#include <cstdint>

namespace zrk::cell {

constexpr uint16_t at_percent = 0x00;        // 4 bytes: print format @%
constexpr uint16_t resident_ints = 0x04;     // A%..Z%, 4 bytes each
constexpr uint16_t resident_int(char letter) { return uint16_t(0x04 + 4 * (letter - 'A')); }
constexpr uint16_t var_heads = 0x6C;         // 54 words, one per initial character
constexpr uint16_t fn_head = 0xD8;
constexpr uint16_t proc_head = 0xDA;
constexpr uint16_t page = 0xDC;
constexpr uint16_t top = 0xDE;
constexpr uint16_t lomem = 0xE0;
constexpr uint16_t free_ptr = 0xE2;
constexpr uint16_t himem = 0xE4;             // 0 stands for 65536
constexpr uint16_t error_stack_mark = 0xE6;
constexpr uint16_t trace_limit = 0xE8;
constexpr uint16_t edit_guard = 0xEA;
constexpr uint16_t error_handler_ptr = 0xEC;
constexpr uint16_t error_msg_ptr = 0xEE;
constexpr uint16_t data_ptr = 0xF0;
constexpr uint16_t erl = 0xF2;
constexpr uint16_t stmt_ptr = 0xF4;
constexpr uint16_t rnd_seed = 0xF6;          // 5 bytes
constexpr uint16_t count = 0xFB;
constexpr uint16_t width = 0xFC;
constexpr uint16_t err = 0xFD;
constexpr uint16_t opt_flags = 0xFE;
constexpr uint16_t string_accumulator = 0x100;  // 256 bytes
constexpr uint16_t input_buffer = 0x200;        // 256 bytes; also call_block
constexpr uint16_t call_block = 0x200;
constexpr uint16_t rdch_vector = 0x300;      // far pointers: offset word, segment word
constexpr uint16_t wrch_vector = 0x304;
constexpr uint16_t inkey_vector = 0x308;
constexpr uint16_t cli_vector = 0x30C;
constexpr uint16_t sys_flags = 0x310;
constexpr uint16_t clock_last_high = 0x311;
constexpr uint16_t escape_poll_count = 0x312;
constexpr uint16_t fkey_count = 0x313;
constexpr uint16_t fkey_ptr = 0x314;         // 4 bytes
constexpr uint16_t capture_ptr = 0x318;
constexpr uint16_t kbd_tail_copy = 0x31A;
constexpr uint16_t spool_handle = 0x31C;
constexpr uint16_t exec_handle = 0x31E;
constexpr uint16_t top_handle = 0x320;
constexpr uint16_t time_offset = 0x322;      // 4 bytes
constexpr uint16_t opt_output = 0x326;
constexpr uint16_t buffer_segment = 0x328;
constexpr uint16_t exec_block = 0x32A;       // 14 bytes
constexpr uint16_t plot_masks = 0x32A;
constexpr uint16_t vdu_state = 0x338;        // 44 bytes: inner layout owned by the VDU driver
constexpr uint16_t sound_read_ptr = 0x364;
constexpr uint16_t sound_write_ptr = 0x366;
constexpr uint16_t saved_int1c = 0x368;
constexpr uint16_t saved_int1f = 0x36C;
constexpr uint16_t sound_queue = 0x370;      // 15 entries of 3 bytes
constexpr uint16_t display_page = 0x39D;
constexpr uint16_t envelope_tick_count = 0x39E;
constexpr uint16_t envelope_step_count = 0x39F;
constexpr uint16_t envelope_table = 0x3A0;   // 4 x 8 bytes
constexpr uint16_t path_buffer = 0x3C0;      // 64 bytes
constexpr uint16_t fkey_area = 0x400;        // 256 bytes
constexpr uint16_t udg_area = 0x500;         // 1024 bytes: characters 128-255

constexpr uint16_t default_page = 0x900;

// sys_flags bits
constexpr uint8_t flag_escape_pending = 0x80;
constexpr uint8_t flag_escape_disabled = 0x40;
constexpr uint8_t flag_vdu_disabled = 0x20;
constexpr uint8_t flag_vdu5 = 0x10;
constexpr uint8_t flag_printer = 0x04;
constexpr uint8_t flag_overwrite = 0x02;
constexpr uint8_t flag_ega = 0x01;

}  // namespace zrk::cell

// opt_flags holds the assembler's OPT value in its high nibble; the low
// nibble has no use and OPT keeps it.
namespace zrk::opt {

constexpr uint8_t listing = 1;  // list each statement's bytes
constexpr uint8_t errors = 2;   // report errors (clear: a pass where labels may be forward)
constexpr uint8_t offset = 4;   // store at O% instead of P%
constexpr uint8_t after_block = listing | errors;  // OPT 3, set when an assembler block ends

constexpr uint8_t value(uint8_t flags) { return uint8_t(flags >> 4); }
constexpr uint8_t with_value(uint8_t flags, uint8_t v) {
  return uint8_t((flags & 0x0F) | (v & 0x0F) << 4);
}

}  // namespace zrk::opt
