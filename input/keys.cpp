// Interim key input over the BIOS keyboard: the key poll with the extended
// key translation, the Escape flag and the look-ahead. Function-key and
// Alt-letter expansion, *EXEC input and the routine vectors come with the
// full key poll.
#include "input/keys.h"

#include "core/interp.h"
#include "core/loop.h"
#include "core/workspace_map.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Dialect code of an extended key's scan code; 0: ignored.
uint8_t translate_scan(uint8_t scan) {
  static constexpr uint8_t kAltRow1[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'};
  static constexpr uint8_t kAltRow2[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
  static constexpr uint8_t kAltRow3[] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M'};
  if (scan == 0x03) return 0x90;
  if (scan == 0x0F) return 0x9B;
  if (scan >= 0x10 && scan <= 0x19) return uint8_t(0xE0 + kAltRow1[scan - 0x10] - '@');
  if (scan >= 0x1E && scan <= 0x26) return uint8_t(0xE0 + kAltRow2[scan - 0x1E] - '@');
  if (scan >= 0x2C && scan <= 0x32) return uint8_t(0xE0 + kAltRow3[scan - 0x2C] - '@');
  if (scan == 0x35) return 0xFB;
  if (scan >= 0x3B && scan <= 0x44) return uint8_t(0x91 + scan - 0x3B);
  switch (scan) {
    case 0x47: return 0x82;
    case 0x48: return 0x8B;
    case 0x49: return 0x84;
    case 0x4B: return 0x88;
    case 0x4D: return 0x89;
    case 0x4F: return 0x83;
    case 0x50: return 0x8A;
    case 0x51: return 0x85;
    case 0x52: return 0x86;
    case 0x53: return 0x87;
    case 0x73: return 0x80;
    case 0x74: return 0x81;
    case 0x75: return 0x9D;
    case 0x76: return 0x9F;
    case 0x77: return 0x9C;
    case 0x84: return 0x9E;
    default: break;
  }
  if (scan >= 0x54 && scan <= 0x5D) return uint8_t(0xA1 + scan - 0x54);
  if (scan >= 0x5E && scan <= 0x67) return uint8_t(0xB1 + scan - 0x5E);
  if (scan >= 0x68 && scan <= 0x71) return uint8_t(0xC1 + scan - 0x68);
  if (scan >= 0x78 && scan <= 0x80) return uint8_t(0xD1 + scan - 0x78);
  if (scan == 0x81) return 0xD0;
  if (scan == 0x82) return 0xDA;
  if (scan == 0x83) return 0xDB;
  return 0;
}

void end_run(void* context) { exit_to_dos(*static_cast<Interp*>(context)); }

void attach(Interp& in) { in.pc.keyboard.set_end_of_input(end_run, &in); }

// One key poll without waiting; -1 when no key.
int key_poll(Interp& in) {
  Keyboard& kb = in.pc.keyboard;
  uint8_t ch;
  if (!kb.dos_direct_input(ch)) return -1;
  if (ch != 0) return ch;
  uint8_t scan = 0;
  if (!kb.dos_direct_input(scan)) return -1;
  uint8_t code = translate_scan(scan);
  return code == 0 ? -1 : code;
}

void note_escape(Interp& in, int key) {
  if (key == 27 && !(in.byte(cell::sys_flags) & cell::flag_escape_disabled))
    in.byte(cell::sys_flags) |= cell::flag_escape_pending;
}

}  // namespace

uint8_t read_char(Interp& in) {
  attach(in);
  for (;;) {
    int key = key_poll(in);
    if (key >= 0) {
      note_escape(in, key);
      return uint8_t(key);
    }
    in.pc.keyboard.wait_for_key(-1);
  }
}

int read_key_timed(Interp& in, uint16_t centiseconds) {
  attach(in);
  uint64_t deadline = in.pc.clock.monotonic_ms() + uint64_t(centiseconds) * 10;
  for (;;) {
    int key = key_poll(in);
    if (key >= 0) {
      note_escape(in, key);
      return key;
    }
    uint64_t now = in.pc.clock.monotonic_ms();
    if (now >= deadline) return -1;
    in.pc.keyboard.wait_for_key(int(deadline - now));
  }
}

void escape_lookahead(Interp& in) {
  attach(in);
  Keyboard& kb = in.pc.keyboard;
  kb.look(false);
  const uint8_t* bda = in.pc.mem + 0x400;
  uint16_t tail = uint16_t(bda[bda::kbd_tail] | bda[bda::kbd_tail + 1] << 8);
  uint16_t seen = in.word(cell::kbd_tail_copy);
  if (tail != seen) {
    if (seen >= bda::kbd_buffer && seen < bda::kbd_buffer_end && bda[seen] == 27)
      note_escape(in, 27);
    in.set_word(cell::kbd_tail_copy, tail);
  }
}

void flush_key_input(Interp& in) {
  attach(in);
  while (key_poll(in) >= 0) {
  }
  escape_lookahead(in);
}

}  // namespace zrk
