/*
 * Connects the graphics code to the interpreter by publishing one table of VDU hooks and
 * registering the statement and function handlers under their tokens.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "graphics/coords.h"
#include "graphics/graphics_statements.h"
#include "graphics/gtext.h"
#include "screen/graphics_hooks.h"

namespace zrk {

namespace {

constexpr GraphicsHooks kGraphicsHooks = {
    .default_state = graphics_default_state,
    .gcol = gcol,
    .clear = clear_graphics,
    .plot = plot,
    .window = graphics_window,
    .origin = graphics_origin,
    .text_char = gtext_char,
    .text_control = gtext_control,
};

}  // namespace

void install_graphics_handlers(Interp& in) {
  // The interpreter keeps a pointer, not a copy, so the table needs static storage.
  in.hooks.graphics = &kGraphicsHooks;
  set_statement(in, tok::kClg, statement_clg);
  set_statement(in, tok::kDraw, statement_draw);
  set_statement(in, tok::kGcol, statement_gcol);
  set_statement(in, tok::kMove, statement_move);
  set_statement(in, tok::kPlot, statement_plot);
  set_function(in, tok::kPoint, function_point);
}

}  // namespace zrk
