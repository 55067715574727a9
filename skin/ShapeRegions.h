#pragma once

#include <cairomm/region.h>

#include <vector>

#include "TBitmap32.h"
#include "TRect.h"

namespace hk {

// A window shape as the window system takes it: non-overlapping rectangles sorted by top, then
// by left, every rectangle of a band sharing its top and height (here: one band per row).
struct TRegion {
  std::vector<TRect> Rects;

  bool Empty() const { return Rects.empty(); }
  // The same pixels as a region of the drawing library.
  Cairo::RefPtr<Cairo::Region> ToCairo() const;
};

// The pixels of bitmap whose alpha is greater than threshold: one rectangle per run, each one
// pixel tall, rows top to bottom and runs left to right; rows are never merged and a row without
// such pixels adds none. The list grows as far as the picture needs.
TRegion BuildAlphaRegion(const TBitmap32& bitmap, int32_t threshold);

// The rectangle (0, 0, width, height) with its corners rounded by an ellipse of
// cornerWidth x cornerHeight (cut to the rectangle's size), one rectangle per row. With the
// corner as large as the rectangle it is the inscribed ellipse.
TRegion RoundRectRegion(int32_t width, int32_t height, int32_t cornerWidth, int32_t cornerHeight);

// The rectangle (0, 0, width, height); empty when it is.
TRegion RectRegion(int32_t width, int32_t height);

}  // namespace hk
