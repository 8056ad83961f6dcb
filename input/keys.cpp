/*
 * Supplies keys one at a time. read_key and read_key_timed run the built-in loops while their
 * vector is the built-in one and call through the vector otherwise; both loops repeat key_poll and
 * wait in the keyboard between polls. key_poll first drains the expansion held in fkey_count and
 * fkey_ptr, then asks DOS, which may start a new expansion. The loops and key_lookahead set the
 * Escape flag; key_poll does not.
 */
#include "input/keys.h"

#include "core/interp.h"
#include "core/loop.h"
#include "core/vectors.h"
#include "core/workspace_map.h"
#include "input/key_codes.h"
#include "platform/pc.h"
#include "platform/rom.h"
#include "sound/sound.h"

namespace zrk {

namespace {

constexpr uint32_t kCentisecondsPerDay = 8640000;

// Alt-A..Alt-Z and code &FB: entry (code - &E0) of this table, stored in
// ROM as length bytes and texts.
constexpr const char* kAltTexts[27] = {
    "AUTO", "RENUMBER", "COLOUR", "DRAW", "ELSE",  "FOR",     "GOTO",  "DEG",  "INPUT",
    "RAD",  "CHAIN",    "LIST",   "MODE", "NEXT",  "OLD\r",   "PLOT",  "LOCAL", "RUN\r",
    "STEP", "THEN",     "UNTIL",  "VDU",  "RESTORE", "PROC",  "REPEAT", "END", "PRINT"};

constexpr int text_length(const char* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

struct AltTable {
  uint16_t offset[27];  // of each entry's length byte, from rom::alt_key_texts
};
// Offsets count the length bytes: AUTO is at 0, RENUMBER at 0 + 1 + 4 = 5, COLOUR at 5 + 1 + 8 =
// 14.
constexpr AltTable kAltTable = [] {
  AltTable t{};
  uint16_t p = 0;
  for (int i = 0; i < 27; ++i) {
    t.offset[i] = p;
    p = uint16_t(p + 1 + text_length(kAltTexts[i]));
  }
  return t;
}();

void write_alt_texts(PC& pc) {
  for (int i = 0; i < 27; ++i) {
    int n = text_length(kAltTexts[i]);
    uint8_t* entry = pc.rom_memory().bytes(
        linear(rom::segment, uint16_t(rom::alt_key_texts + kAltTable.offset[i])), 1 + n);
    entry[0] = uint8_t(n);
    for (int k = 0; k < n; ++k) entry[1 + k] = uint8_t(kAltTexts[i][k]);
  }
}

// The next character of the expansion in progress (fkey_count non-zero).
Key next_expansion_char(Interp& in) {
  // The text is read in place, so it must stay put until the count reaches 0. Both Key fields get
  // the character, which keeps a byte of &80 or more from passing as an extended code.
  --in.ws[cell::fkey_count];
  uint16_t offset = in.word(cell::fkey_ptr);
  uint16_t segment = in.word(uint16_t(cell::fkey_ptr + 2));
  uint8_t c = in.pc.memory()[linear(segment, offset)];
  in.set_word(cell::fkey_ptr, uint16_t(offset + 1));
  return Key{c, c};
}

// Starts delivering length characters from segment:offset; false when the
// text is empty.
bool start_expansion(Interp& in, uint16_t segment, uint16_t offset, uint8_t length) {
  if (length == 0) return false;
  in.set_word(cell::fkey_ptr, offset);
  in.set_word(uint16_t(cell::fkey_ptr + 2), segment);
  in.ws[cell::fkey_count] = length;
  return true;
}

void end_run(void* context) { exit_to_dos(*static_cast<Interp*>(context)); }

void note_escape(Interp& in, uint8_t code) {
  if (code == 27 && !(in.ws[cell::sys_flags] & cell::flag_escape_disabled))
    in.ws[cell::sys_flags] |= cell::flag_escape_pending;
}

// The default rdch_vector routine.
Key builtin_read_key(Interp& in) {
  // An open *EXEC file comes before any key or pending expansion, and its bytes do not go through
  // note_escape.
  if (in.word(cell::exec_handle) != 0) {
    const uint8_t c = in.hooks.exec_read_byte(in);
    return Key{c, c};
  }
  in.pc.keyboard.set_end_of_input(end_run, &in);
  for (;;) {
    Key key;
    if (key_poll(in, key)) {
      note_escape(in, key.code);
      return key;
    }
    in.pc.keyboard.wait_for_key(-1);
  }
}

// The default inkey_vector routine.
int builtin_timed_read(Interp& in, uint16_t limit) {
  in.pc.keyboard.set_end_of_input(end_run, &in);
  uint32_t t = in.pc.clock.centiseconds_of_day();
  uint32_t deadline = t + limit;
  uint8_t last_high = uint8_t(t >> 16);
  for (;;) {
    Key key;
    // Polling before the time check lets a limit of 0 still take a key that is ready.
    if (key_poll(in, key)) {
      note_escape(in, key.code);
      return key.code;
    }
    t = in.pc.clock.centiseconds_of_day();
    // The time of day restarts at 0 at midnight, so the deadline moves back a day too: begun at
    // 8639990 with a limit of 50, it is 8640040 and becomes 40. The high byte falls from &83 to 0
    // there.
    if (uint8_t(t >> 16) < last_high) deadline -= kCentisecondsPerDay;
    last_high = uint8_t(t >> 16);
    // The signed difference also copes with a deadline taken below 0: 8639995 becomes -5, and at t
    // = 3 the result is 8, so the time is up.
    if (int32_t(t - deadline) >= 0) {
      // GET may still read an open *EXEC file: the program is not idle.
      if (in.word(cell::exec_handle) != 0) in.pc.keyboard.note_input_elsewhere();
      return -1;
    }
    in.pc.keyboard.wait_for_key(int((deadline - t) * 10));
  }
}

}  // namespace

bool key_poll(Interp& in, Key& key) {
  if (in.ws[cell::fkey_count] != 0) {
    key = next_expansion_char(in);
    return true;
  }
  Keyboard& kb = in.pc.keyboard;
  uint8_t c;
  if (!kb.dos_direct_input(c)) return false;
  if (c != 0) {
    key = Key{c, c};
    return true;
  }
  uint8_t scan = 0;
  // Both bytes must be taken in one poll, or the next poll would read the scan code as a
  // character.
  if (!kb.dos_direct_input(scan)) return false;
  const uint8_t code = translate_scan(scan);
  if (code == 0) return false;
  // Alt-A is &E1, entry 0; keypad "/" is &FB, entry 26, PRINT. The text starts one past the
  // entry's length byte.
  if (code > key_code::alt_letters) {
    const uint16_t entry =
        uint16_t(rom::alt_key_texts + kAltTable.offset[code - key_code::alt_letters - 1]);
    key = Key{code, 0};
    if (start_expansion(in, rom::segment, uint16_t(entry + 1),
                        in.pc.memory()[linear(rom::segment, entry)]))
      key = next_expansion_char(in);
    return true;
  }
  key = Key{code, 0};
  if (code > key_code::last_programmable) return true;
  int number = code ^ key_code::programmable_xor;
  // F1 is &91 XOR &90 = 1 and &80 gives 16; the arrows &88..&8B give 24..27, which become keys
  // 12..15.
  if (number >= kFunctionKeys) number -= 12;
  uint16_t text;
  uint8_t length;
  // A corrupt area or an empty text leaves the extended code as the key.
  if (function_key_text(in, number, text, length) &&
      start_expansion(in, seg::workspace, text, length))
    key = next_expansion_char(in);
  return true;
}

Key read_key(Interp& in) {
  if (vector_is_builtin(in, cell::rdch_vector)) return builtin_read_key(in);
  Registers r;
  call_vector(in, cell::rdch_vector, r);
  return Key{r.al(), r.ah()};
}

uint8_t read_char(Interp& in) { return read_key(in).code; }

int read_key_timed(Interp& in, uint16_t centiseconds) {
  if (vector_is_builtin(in, cell::inkey_vector)) return builtin_timed_read(in, centiseconds);
  Registers r;
  r.ax = centiseconds;
  call_vector(in, cell::inkey_vector, r);
  return r.carry() ? r.al() : -1;
}

void key_lookahead(Interp& in) {
  in.pc.keyboard.look_ahead();
  const uint8_t* bda = in.pc.memory() + linear(seg::bios_data, 0);
  const uint16_t tail = uint16_t(bda[bda::kbd_tail] | bda[bda::kbd_tail + 1] << 8);
  // The tail at the last look is where the first key typed since then was stored, so that is the
  // one tested.
  uint16_t seen = in.word(cell::kbd_tail_copy);
  if (tail != seen) {
    // Before the first look (the cell starts at 0) the oldest key in the
    // buffer is the first one typed.
    if (seen < bda::kbd_buffer || seen >= bda::kbd_buffer_end)
      seen = uint16_t(bda[bda::kbd_head] | bda[bda::kbd_head + 1] << 8);
    if (seen >= bda::kbd_buffer && seen < bda::kbd_buffer_end) note_escape(in, bda[seen]);
  }
  in.set_word(cell::kbd_tail_copy, tail);
}

void flush_key_input(Interp& in) {
  // key_poll tests only the count, so the saved pointer can stay.
  in.ws[cell::fkey_count] = 0;  // the rest of an expansion
  in.pc.keyboard.discard_typed_ahead();
  key_lookahead(in);
}

void flush_keyboard(Interp& in) {
  flush_key_input(in);
  stop_sound(in);
}

void install_key_routines(Interp& in) {
  in.hooks.escape_lookahead = key_lookahead;
  write_alt_texts(in.pc);
  in.pc.keyboard.set_end_of_input(end_run, &in);
  Cpu& cpu = in.pc.cpu;
  // Both services hold a reference to in, so it must outlive their use by the CPU.
  cpu.set_routine_service(rom::Routine::rdch, [&in](Registers& r) {
    Key key = builtin_read_key(in);
    r.set_al(key.code);
    r.set_ah(key.flag);
  });
  cpu.set_routine_service(rom::Routine::inkey, [&in](Registers& r) {
    int key = builtin_timed_read(in, r.ax);
    r.set_carry(key >= 0);
    if (key >= 0) r.set_al(uint8_t(key));
  });
}

}  // namespace zrk
