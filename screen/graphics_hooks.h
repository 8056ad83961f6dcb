// What the VDU driver hands on to the graphics folder, which sits above the
// screen: the graphics codes and text at the graphics cursor. The graphics
// folder installs its table of them as in.hooks.graphics.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

struct GraphicsHooks {
  void (*default_state)(Interp&);                          // VDU 26, a new mode
  void (*gcol)(Interp&, uint8_t action, uint8_t colour);   // VDU 18
  void (*clear)(Interp&);                                  // VDU 16
  void (*plot)(Interp&, uint8_t k, int16_t x, int16_t y);  // VDU 25
  // VDU 24
  void (*window)(Interp&, int16_t left, int16_t bottom, int16_t right, int16_t top);
  void (*origin)(Interp&, int16_t x, int16_t y);  // VDU 29
  // Text at the graphics cursor (after VDU 5): a character drawn, and
  // DELETE (127) and the cursor movements of codes 8-11, 13 and 30.
  void (*text_char)(Interp&, uint8_t c);
  void (*text_control)(Interp&, uint8_t code);
};

inline const GraphicsHooks& graphics(Interp& in) { return *in.hooks.graphics; }

}  // namespace zrk
