// Filled shapes: rectangles, triangles, parallelograms, circle outlines
// and discs.
#pragma once
#include "graphics/canvas.h"

namespace zrk {

void fill_rectangle(Canvas& canvas, Point a, Point b);
void fill_triangle(Canvas& canvas, Point p2, Point previous, Point p);
void fill_parallelogram(Canvas& canvas, Point p2, Point previous, Point p);
// Centre the previous point, radius through P.
void draw_circle(Canvas& canvas, Point centre, Point p, bool filled);

}  // namespace zrk
