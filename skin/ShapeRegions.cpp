#include "ShapeRegions.h"

#include <algorithm>
#include <cmath>

namespace hk {

std::vector<TRect> BuildAlphaRects(const TBitmap32& bitmap, int32_t threshold) {
  const int32_t w = bitmap.Width();
  const int32_t h = bitmap.Height();
  std::vector<TRect> rects;
  // As many rectangles as a list of 256 bytes per row holds; the vector grows past that
  // for pictures with more runs.
  rects.reserve(size_t(std::max(16 * h - 2, 0)));
  // A pixel is inside when its alpha byte, compared in place, is above the threshold's.
  const uint32_t k = uint32_t(threshold) << 24;
  for (int32_t y = 0; y < h; ++y) {
    const TColor32* row = bitmap.ScanLine(y);
    int32_t x = 0;
    while (x < w) {
      while (x < w && (row[x] & 0xFF000000u) <= k) ++x;
      if (x == w) break;
      const int32_t start = x;
      while (x < w && (row[x] & 0xFF000000u) > k) ++x;
      rects.push_back({start, y, x, y + 1});
    }
  }
  return rects;
}

std::vector<TRect> RoundRectRects(int32_t width, int32_t height, int32_t cornerWidth, int32_t cornerHeight) {
  std::vector<TRect> rects;
  if (width <= 0 || height <= 0) return rects;
  const double rx = std::clamp(cornerWidth, 0, width) / 2.0;
  const double ry = std::clamp(cornerHeight, 0, height) / 2.0;
  for (int32_t y = 0; y < height; ++y) {
    const double centre = y + 0.5;
    double dy = 0;
    if (centre < ry) dy = ry - centre;
    if (centre > height - ry) dy = centre - (height - ry);
    const double inset = dy > 0 ? rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)))) : 0.0;
    const int32_t left = int32_t(std::lround(inset));
    if (left < width - left) rects.push_back({left, y, width - left, y + 1});
  }
  return rects;
}

Cairo::RefPtr<Cairo::Region> RegionFromRects(const std::vector<TRect>& rects) {
  std::vector<Cairo::RectangleInt> boxes(rects.size());
  std::transform(rects.begin(), rects.end(), boxes.begin(), [](const TRect& r) {
    return Cairo::RectangleInt{r.Left, r.Top, r.Width(), r.Height()};
  });
  return Cairo::Region::create(boxes.data(), int(boxes.size()));
}

Cairo::RefPtr<Cairo::Region> BuildAlphaRegion(const TBitmap32& bitmap, int32_t threshold) {
  return RegionFromRects(BuildAlphaRects(bitmap, threshold));
}

}  // namespace hk
