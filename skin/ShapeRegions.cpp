#include "ShapeRegions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>

namespace hk {

namespace {

// Bit x of bits (x from 0 to width - 1) is set when pixel x of the row is inside: its alpha is
// greater than limit (0 to 255). Bits past the width stay clear.
void InsideBits(const TColor32* row, int32_t width, uint32_t limit, std::vector<uint64_t>& bits) {
  std::fill(bits.begin(), bits.end(), 0);
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128i threshold = _mm_set1_epi32(int32_t(limit));
  for (; x + 16 <= width; x += 16) {
    uint32_t mask = 0;
    for (int32_t j = 0; j < 16; j += 4) {
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + j));
      const __m128i inside = _mm_cmpgt_epi32(_mm_srli_epi32(pixels, 24), threshold);
      mask |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(inside))) << j;
    }
    bits[size_t(x) / 64] |= uint64_t(mask) << (x % 64);
  }
#endif
  for (; x < width; ++x) {
    if ((row[x] >> 24) > limit) bits[size_t(x) / 64] |= uint64_t(1) << (x % 64);
  }
}

// The first x from `from` on whose bit equals `set`, or width.
int32_t NextBit(const std::vector<uint64_t>& bits, int32_t from, int32_t width, bool set) {
  size_t word = size_t(from) / 64;
  uint64_t m = (set ? bits[word] : ~bits[word]) & (~uint64_t(0) << (from % 64));
  while (m == 0) {
    if (++word == bits.size()) return width;
    m = set ? bits[word] : ~bits[word];
  }
  return std::min(width, int32_t(word * 64) + std::countr_zero(m));
}

}  // namespace

TRegion BuildAlphaRegion(const TBitmap32& bitmap, int32_t threshold) {
  const int32_t w = bitmap.Width();
  const int32_t h = bitmap.Height();
  TRegion region;
  std::vector<TRect>& rects = region.Rects;
  // As many rectangles as a list of 256 bytes per row holds; the vector grows past that
  // for pictures with more runs.
  rects.reserve(size_t(std::max(16 * h - 2, 0)));
  if (w <= 0) return region;
  // The threshold counts by its low byte, as when it is compared with the alpha byte in place.
  const uint32_t limit = uint32_t(threshold) & 0xFFu;
  std::vector<uint64_t> bits((size_t(w) + 63) / 64);
  for (int32_t y = 0; y < h; ++y) {
    InsideBits(bitmap.ScanLine(y), w, limit, bits);
    for (int32_t x = NextBit(bits, 0, w, true); x < w;) {
      const int32_t end = NextBit(bits, x, w, false);
      rects.push_back({x, y, end, y + 1});
      x = end < w ? NextBit(bits, end, w, true) : w;
    }
  }
  return region;
}

TRegion RoundRectRegion(int32_t width, int32_t height, int32_t cornerWidth, int32_t cornerHeight) {
  TRegion region;
  if (width <= 0 || height <= 0) return region;
  const double rx = std::clamp(cornerWidth, 0, width) / 2.0;
  const double ry = std::clamp(cornerHeight, 0, height) / 2.0;
  for (int32_t y = 0; y < height; ++y) {
    const double centre = y + 0.5;
    double dy = 0;
    if (centre < ry) dy = ry - centre;
    if (centre > height - ry) dy = centre - (height - ry);
    const double inset = dy > 0 ? rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)))) : 0.0;
    const int32_t left = int32_t(std::lround(inset));
    if (left < width - left) region.Rects.push_back({left, y, width - left, y + 1});
  }
  return region;
}

TRegion RectRegion(int32_t width, int32_t height) {
  TRegion region;
  if (width > 0 && height > 0) region.Rects.push_back({0, 0, width, height});
  return region;
}

Cairo::RefPtr<Cairo::Region> TRegion::ToCairo() const {
  std::vector<Cairo::RectangleInt> boxes(Rects.size());
  std::transform(Rects.begin(), Rects.end(), boxes.begin(), [](const TRect& r) {
    return Cairo::RectangleInt{r.Left, r.Top, r.Width(), r.Height()};
  });
  return Cairo::Region::create(boxes.data(), int(boxes.size()));
}

}  // namespace hk
