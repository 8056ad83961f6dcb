/*
 * Evaluates the key functions on top of read_char and read_key_timed, and reads the game port for
 * ADVAL. INKEY is built on INKEY$, and one-character strings share string_accumulator.
 */
#include "input/key_functions.h"

#include "core/interp.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "input/keys.h"
#include "platform/pc.h"
#include "sound/sound.h"

namespace zrk {

namespace {

constexpr uint16_t kGamePort = 0x201;

Value one_character(Interp& in, uint8_t c) {
  in.ws[cell::string_accumulator] = c;
  return Value::of_string(cell::string_accumulator, 1);
}

}  // namespace

Value get_function(Interp& in) {
  if (peek_char(in) == '(') return Value::of_int(in.pc.in8(uint16_t(eval_factor_integer(in))));
  return Value::of_int(read_char(in));
}

Value get_string_function(Interp& in) { return one_character(in, read_char(in)); }

Value inkey_string_function(Interp& in) {
  // The limit is cut to 16 bits, so -1 waits up to 65535 centiseconds.
  const int key = read_key_timed(in, uint16_t(eval_factor_integer(in)));
  if (key < 0) return Value::of_string(cell::string_accumulator, 0);
  return one_character(in, uint8_t(key));
}

Value inkey_function(Interp& in) {
  const Value s = inkey_string_function(in);
  return Value::of_int(s.str_len == 0 ? -1 : in.ws[s.str_addr]);
}

int32_t game_port_reading(Interp& in, int32_t n) {
  PC& pc = in.pc;
  // Buttons are the upper four bits, inverted: a port value of &EF gives 1.
  if (n == 0) return (~pc.in8(kGamePort) >> 4) & 0x0F;
  // The axis one-shot: count reads until its bit clears (at most 256).
  const uint8_t bit = uint8_t(1u << ((n - 1) & 7));
  // The write starts the timing that the loop then measures.
  pc.out8(kGamePort, 0);
  int reads = 0;
  while (reads < 256) {
    ++reads;
    if (!(pc.in8(kGamePort) & bit)) break;
  }
  // Ranges from 0, when the bit clears on the first read, to 65280.
  return (reads - 1) * 256;
}

Value adval_function(Interp& in) {
  const int32_t n = eval_factor_integer(in);
  // Negative arguments ask about the sound queues instead.
  if (n < 0) return Value::of_int(sound_queue_free(in));
  return Value::of_int(game_port_reading(in, n));
}

}  // namespace zrk
