/*
 * Feeds the ring of notes that the timer tick plays. SOUND writes at the write pointer and the
 * tick moves the read pointer on, so equal pointers mean an empty queue. A write pointer of 0
 * means that no SOUND has set the queue up yet.
 */
#include "sound/sound.h"

#include "core/poll.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "platform/pc.h"
#include "sound/sound_tick.h"

namespace zrk {

namespace {

constexpr int kSlots = 15;
constexpr uint16_t kQueueEnd = cell::sound_queue + 3 * kSlots;

int32_t next_integer(Interp& in) {
  expect_comma(in);
  return eval_integer(in);
}

// Waits a moment for the tick handler to make room.
void wait_for_a_tick(Interp& in) {
  in.pc.clock.sleep_ms(in.pc.timer.ms_to_next_tick() + 1);
}

}  // namespace

Next statement_sound(Interp& in) {
  const int32_t channel = eval_integer(in);
  const int32_t amplitude = next_integer(in);
  const int32_t pitch = next_integer(in);
  const int32_t duration = next_integer(in);
  if ((channel & 0x10) || in.word(cell::sound_write_ptr) == 0) {
    // Sets PIT channel 2 to a square wave, with its divisor sent low byte first, the order in
    // which sound_tick writes it.
    in.pc.out8(0x43, 0xB6);
    in.set_word(cell::sound_read_ptr, cell::sound_queue);
    in.set_word(cell::sound_write_ptr, cell::sound_queue);
    hook_sound_tick(in);
    in.ws[cell::envelope_tick_count] = 0;
    in.ws[cell::envelope_step_count] = 0;
  }
  const uint16_t slot = in.word(cell::sound_write_ptr);
  in.ws[slot] = uint8_t(duration);
  in.ws[slot + 1] = uint8_t(pitch);
  // Amplitude 1 gives 1, section 1 of the first envelope; 0 gives &F9, which the tick plays as a
  // rest; -15 gives &81, whose bit 7 means a steady pitch.
  in.ws[slot + 2] = uint8_t((amplitude - 1) * 8 + 1);
  uint16_t next = uint16_t(slot + 3);
  if (next == kQueueEnd) next = cell::sound_queue;
  while (next == in.word(cell::sound_read_ptr)) {
    escape_lookahead(in);
    if (in.ws[cell::sys_flags] & cell::flag_escape_pending) break;
    if (next != in.word(cell::sound_read_ptr)) break;
    wait_for_a_tick(in);
  }
  in.set_word(cell::sound_write_ptr, next);
  return Next::Statement;
}

Next statement_envelope(Interp& in) {
  const int32_t n = eval_integer(in);
  const uint16_t at = uint16_t(cell::envelope_table - 8 + 8 * n);
  for (int i = 0; i < 8; ++i) in.ws[at + i] = uint8_t(next_integer(in));
  for (int i = 0; i < 5; ++i) next_integer(in);
  return Next::Statement;
}

int sound_queue_free(const Interp& in) {
  const uint16_t write = in.word(cell::sound_write_ptr);
  if (write == 0) return kSlots - 1;
  // Adding 45 brings a negative difference back into the ring: write at slot 2 and read at slot 13
  // give -33, then 12 bytes, so 4 notes are waiting and 10 are free.
  const int used = ((write - in.word(cell::sound_read_ptr)) % (3 * kSlots) + 3 * kSlots) %
                   (3 * kSlots) / 3;
  return kSlots - 1 - used;
}

void stop_sound(Interp& in) {
  in.set_word(cell::sound_read_ptr, in.word(cell::sound_write_ptr));
  in.pc.out8(0x61, uint8_t(in.pc.in8(0x61) & ~3));
}

}  // namespace zrk
