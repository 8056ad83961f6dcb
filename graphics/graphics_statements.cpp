/*
 * Evaluates the operands of the graphics statements and sends them as VDU bytes through
 * write_char, leaving the drawing to whatever consumes that stream; POINT instead reads the pixel
 * directly.
 */
#include "graphics/graphics_statements.h"

#include "core/output.h"
#include "core/text.h"
#include "expr/eval.h"
#include "graphics/coords.h"

namespace zrk {

namespace {

// Low byte first: 1279 goes out as &FF, &04, and higher bits are dropped.
void write_word(Interp& in, int32_t v) {
  write_char(in, uint8_t(v));
  write_char(in, uint8_t(v >> 8));
}

// VDU 25, k, x; y; with x and y read as "x, y".
Next plot_to(Interp& in, uint8_t k) {
  // Both operands are evaluated before the first byte is sent, so output or an error from an
  // expression cannot split the sequence.
  const int32_t x = eval_integer(in);
  expect_comma(in);
  const int32_t y = eval_integer(in);
  write_char(in, 25);
  write_char(in, k);
  write_word(in, x);
  write_word(in, y);
  return Next::Statement;
}

}  // namespace

// Bit 2 makes both absolute; 4 selects no drawing, 5 the foreground masks.
Next statement_move(Interp& in) { return plot_to(in, 4); }
Next statement_draw(Interp& in) { return plot_to(in, 5); }

Next statement_plot(Interp& in) {
  const uint8_t k = uint8_t(eval_integer(in));
  expect_comma(in);
  return plot_to(in, k);
}

Next statement_gcol(Interp& in) {
  const int32_t a = eval_integer(in);
  expect_comma(in);
  const int32_t c = eval_integer(in);
  write_char(in, 18);
  write_char(in, uint8_t(a));
  write_char(in, uint8_t(c));
  return Next::Statement;
}

Next statement_clg(Interp& in) {
  write_char(in, 16);
  return Next::Statement;
}

Value function_point(Interp& in) {
  const int32_t x = eval_integer(in);
  expect_comma(in);
  const int32_t y = eval_integer(in);
  expect_close_bracket(in);
  return Value::of_int(point(in, int16_t(x), int16_t(y)));
}

}  // namespace zrk
