// Graphics state and coordinates: GCOL's plot masks, the origin, the
// graphics window, graphics units to biased pixels, PLOT's history and
// POINT. The drawing itself is the engine's (plot.h).
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Graphics units (origin already added) to biased pixel coordinates, and
// relative offsets to pixel offsets.
uint16_t column_of(uint8_t mode_class, int16_t x);
uint16_t row_of(uint8_t mode_class, int16_t y);
int16_t column_offset(uint8_t mode_class, int16_t dx);
int16_t row_offset(uint8_t mode_class, int16_t dy);

// Origin (0, 0), cursor and previous point at the bottom-left pixel, the
// graphics window the whole screen.
void graphics_default_state(Interp& in);

void gcol(Interp& in, uint8_t action, uint8_t colour);                 // VDU 18
void clear_graphics(Interp& in);                                       // VDU 16
void plot(Interp& in, uint8_t k, int16_t x, int16_t y);                // VDU 25
void graphics_window(Interp& in, int16_t left, int16_t bottom, int16_t right,
                     int16_t top);                                     // VDU 24
void graphics_origin(Interp& in, int16_t x, int16_t y);                // VDU 29
// POINT(x, y): the pixel's colour, -1 outside the graphics window.
int32_t point(Interp& in, int16_t x, int16_t y);

}  // namespace zrk
