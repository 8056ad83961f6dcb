/*
 * Plays the note at the read pointer, one timer tick at a time. A tick drops finished notes,
 * counts the current one down, loads its pitch into the timer and steps its envelope for the next
 * tick; every path ends by passing the tick on. The envelope's progress lives in two workspace
 * counters and in the note's own pitch and control bytes.
 */
#include "sound/sound_tick.h"

#include <cmath>

#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/cpu.h"
#include "platform/pc.h"
#include "platform/rom.h"

namespace zrk {

namespace {

constexpr uint16_t kQueueEnd = cell::sound_queue + 45;
constexpr int kCountsPerTick = 5;

struct DivisorTable {
  uint16_t divisor[256];
  DivisorTable() {
    for (int p = 0; p < 256; ++p) {
      // 48 steps make an octave: pitch 88 is 440 Hz, divisor 2712, and pitch 136 is 880 Hz,
      // divisor 1356.
      const double hz = 440.0 * std::pow(2.0, (p - 88) / 48.0);
      divisor[p] = uint16_t(std::lround(kPitHz / hz));
    }
  }
};

uint16_t next_slot(uint16_t slot) {
  slot = uint16_t(slot + 3);
  return slot == kQueueEnd ? cell::sound_queue : slot;
}

void pass_on(Interp& in, Registers& r) {
  const uint16_t offset = in.word(cell::saved_int1c);
  const uint16_t segment = in.word(uint16_t(cell::saved_int1c + 2));
  in.pc.cpu.call_handler(segment, offset, r);
}

// Steps the envelope of the note at slot by one tick's counts.
void step_envelope(Interp& in, uint16_t slot) {
  auto pitch = in.ws[slot + 1];
  auto control = in.ws[slot + 2];
  auto tick_count = in.ws[cell::envelope_tick_count];
  auto step_count = in.ws[cell::envelope_step_count];
  int budget = kCountsPerTick;
  for (;;) {
    // A section of the envelope: its step length, change and step count.
    const uint16_t envelope = uint16_t(cell::envelope_table + 8 * ((control >> 3) & 0x0F));
    const uint8_t t = in.ws[envelope];
    const int section = control & 3;
    const uint8_t change = in.ws[envelope + section];
    const uint8_t steps = in.ws[envelope + section + 3];
    bool section_done = false;
    while (!section_done) {
      // The budget is what ends the loop, since an envelope whose sections have no steps would go
      // round for ever.
      if (budget == 0) return;
      --budget;
      // Counts left over carry into the next tick: with a step length of 2, five counts make two
      // steps and leave 1.
      if (++tick_count < (t & 0x7F)) continue;
      tick_count = 0;
      if (steps != 0) {
        pitch = uint8_t(pitch + change);
        if (++step_count != steps) continue;
      }
      section_done = true;
    }
    step_count = 0;
    ++control;
    // Bits 0-1 hold the section, 1 to 3, so going on from 3 sets bit 2. Left set, it tells
    // sound_tick to stop stepping; otherwise taking 3 away returns to section 1.
    if (control & 4) {
      if (t & 0x80) return;  // holds its last pitch from now on
      control = uint8_t(control - 3);
    }
  }
}

}  // namespace

uint16_t pitch_divisor(uint8_t pitch) {
  static const DivisorTable table;
  return table.divisor[pitch];
}

void sound_tick(Interp& in, Registers& r) {
  PC& pc = in.pc;
  const uint8_t port61 = uint8_t(pc.in8(0x61) & ~3);
  uint16_t slot = in.word(cell::sound_read_ptr);
  const uint16_t write = in.word(cell::sound_write_ptr);
  while (slot != write && in.ws[slot] == 0) {
    in.ws[cell::envelope_tick_count] = 0;
    in.ws[cell::envelope_step_count] = 0;
    slot = next_slot(slot);
    in.set_word(cell::sound_read_ptr, slot);
  }
  if (slot == write || slot < cell::sound_queue || slot >= kQueueEnd) {
    pc.out8(0x61, port61);
    pass_on(in, r);
    return;
  }
  // A duration of 255 is not counted down, so the note lasts until the queue is reset.
  if (in.ws[slot] != 255) --in.ws[slot];
  const uint8_t control = in.ws[slot + 2];
  // A rest keeps the speaker off but has already used up a tick of its duration.
  if (control >= 0xF8) {
    pc.out8(0x61, port61);
    pass_on(in, r);
    return;
  }
  const uint16_t divisor = pitch_divisor(in.ws[slot + 1]);
  pc.out8(0x42, uint8_t(divisor));
  pc.out8(0x42, uint8_t(divisor >> 8));
  if (!(control & 0x84)) step_envelope(in, slot);
  pc.out8(0x61, uint8_t(port61 | 3));
  pass_on(in, r);
}

void hook_sound_tick(Interp& in) {
  in.pc.set_vector(0x1C, FarPointer{rom::handler_stub(rom::Handler::timer_tick), rom::segment});
}

void install_sound_tick(Interp& in) {
  in.pc.cpu.set_handler_service(rom::Handler::timer_tick,
                                [&in](Registers& r) { sound_tick(in, r); });
}

}  // namespace zrk
