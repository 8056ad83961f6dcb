#include "core/install.h"
#include "core/tokens.h"
#include "graphics/graphics_statements.h"

namespace zrk {

void install_graphics_handlers(Interp& in) {
  set_statement(in, tok::kClg, statement_clg);
  set_statement(in, tok::kDraw, statement_draw);
  set_statement(in, tok::kGcol, statement_gcol);
  set_statement(in, tok::kMove, statement_move);
  set_statement(in, tok::kPlot, statement_plot);
  set_function(in, tok::kPoint, function_point);
}

}  // namespace zrk
