#pragma once

#include <cairomm/region.h>

#include <vector>

#include "TBitmap32.h"
#include "TRect.h"

namespace hk {

// Shapes of skinned windows as lists of rectangles, and the regions made from them.

// The runs of pixels whose alpha is greater than the threshold, one rectangle per run, each
// one pixel tall, rows top to bottom and runs left to right; rows are never merged. The list
// grows as far as the picture needs.
std::vector<TRect> BuildAlphaRects(const TBitmap32& bitmap, int32_t threshold);

// The rectangle (0, 0, width, height) with its corners rounded by an ellipse of
// cornerWidth x cornerHeight (cut to the rectangle's size), one rectangle per row. With the
// corner as large as the rectangle it is the inscribed ellipse.
std::vector<TRect> RoundRectRects(int32_t width, int32_t height, int32_t cornerWidth, int32_t cornerHeight);

Cairo::RefPtr<Cairo::Region> RegionFromRects(const std::vector<TRect>& rects);

// The region of the pixels of bitmap whose alpha is greater than threshold.
Cairo::RefPtr<Cairo::Region> BuildAlphaRegion(const TBitmap32& bitmap, int32_t threshold);

}  // namespace hk
