// A host backend shows the virtual PC (window, terminal) and feeds host
// input into the keyboard and mouse. The headless run has none.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Backend {
 public:
  virtual ~Backend() = default;
  // Draws the current screen if it changed.
  virtual void refresh() = 0;
  // Moves pending host events into the keyboard buffer and mouse state;
  // waits at most timeout_ms for one. Returns false when the user closed
  // the window.
  virtual bool pump_events(int timeout_ms) = 0;
};

}  // namespace zrk
