#include "TBitmap32.h"

#include <algorithm>
#include <cstring>

namespace hk {
namespace {

// Source coordinate of every destination coordinate of [clipFrom, clipTo) when [dstFrom,
// dstFrom + dstLength) shows [srcFrom, srcFrom + srcLength): each destination pixel takes the
// source pixel under its centre.
std::vector<int32_t> NearestMap(int32_t dstFrom, int32_t dstLength, int32_t clipFrom, int32_t clipTo,
                                int32_t srcFrom, int32_t srcLength) {
  std::vector<int32_t> map(size_t(std::max(0, clipTo - clipFrom)));
  for (int32_t d = clipFrom; d < clipTo; ++d) {
    const int64_t offset = (2 * int64_t(d - dstFrom) + 1) * srcLength / (2 * int64_t(dstLength));
    map[size_t(d - clipFrom)] = srcFrom + int32_t(offset);
  }
  return map;
}

}  // namespace

TColor32 BlendPixel(TColor32 f, TColor32 b) {
  const uint32_t a = AlphaComponent(f);
  if (a == 0) return b;
  if (a == 255) return f;
  auto mix = [a](uint32_t fc, uint32_t bc) { return (fc * a + bc * (255 - a) + 127) / 255; };
  return Color32(uint8_t(mix(RedComponent(f), RedComponent(b))),
                 uint8_t(mix(GreenComponent(f), GreenComponent(b))),
                 uint8_t(mix(BlueComponent(f), BlueComponent(b))), AlphaComponent(b));
}

bool TBitmap32::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return false;
  // The storage is kept when the new size fits into it (a window resized by a few pixels does
  // not reallocate), and given back when the picture becomes much smaller.
  const size_t count = size_t(width) * size_t(height);
  if (count < pixels_.capacity() / 4) pixels_ = std::vector<TColor32>();
  pixels_.assign(count, 0);
  width_ = width;
  height_ = height;
  Changed();
  if (OnResize) OnResize(*this);
  return true;
}

void TBitmap32::Clear(TColor32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  Changed();
}

void TBitmap32::FillRectS(const TRect& rect, TColor32 color) {
  const TRect r = IntersectRect(rect, BoundsRect());
  if (!r.IsEmpty()) {
    for (int32_t y = r.Top; y < r.Bottom; ++y) std::fill(ScanLine(y) + r.Left, ScanLine(y) + r.Right, color);
  }
  Changed();
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src) {
  if (&src == this) {
    TBitmap32 copy;
    copy.Assign(src);
    copy.OnPixelCombine = src.OnPixelCombine;
    Draw(dstRect, srcRect, copy);
    return;
  }
  const TRect s = IntersectRect(srcRect, src.BoundsRect());
  const TRect clip = IntersectRect(dstRect, BoundsRect());
  if (s.IsEmpty() || dstRect.IsEmpty() || clip.IsEmpty()) return;

  const auto xmap = NearestMap(dstRect.Left, dstRect.Width(), clip.Left, clip.Right, s.Left, s.Width());
  const auto ymap = NearestMap(dstRect.Top, dstRect.Height(), clip.Top, clip.Bottom, s.Top, s.Height());
  const bool oneToOne = s.Width() == dstRect.Width();
  const size_t rowBytes = size_t(clip.Width()) * sizeof(TColor32);

  for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
    const int32_t sy = ymap[size_t(y - clip.Top)];
    TColor32* d = ScanLine(y) + clip.Left;
    const TColor32* row = src.ScanLine(sy);
    switch (src.DrawMode) {
      case TDrawMode::dmOpaque:
        // Rows that repeat a source row repeat the destination row above.
        if (y > clip.Top && ymap[size_t(y - 1 - clip.Top)] == sy) {
          std::memcpy(d, ScanLine(y - 1) + clip.Left, rowBytes);
        } else if (oneToOne) {
          std::memcpy(d, row + xmap[0], rowBytes);
        } else {
          for (size_t x = 0; x < xmap.size(); ++x) d[x] = row[xmap[x]];
        }
        break;
      case TDrawMode::dmBlend:
        for (size_t x = 0; x < xmap.size(); ++x) d[x] = BlendPixel(row[xmap[x]], d[x]);
        break;
      case TDrawMode::dmCustom:
        if (src.OnPixelCombine) {
          for (size_t x = 0; x < xmap.size(); ++x) src.OnPixelCombine(row[xmap[x]], d[x], 255);
        }
        break;
    }
  }
  Changed();
}

void TBitmap32::Assign(const TBitmap32& src) {
  if (&src == this) return;
  BeginUpdate();
  SetSize(src.width_, src.height_);
  std::copy(src.pixels_.begin(), src.pixels_.end(), pixels_.begin());
  DrawMode = src.DrawMode;
  EndUpdate();
  Changed();
}

void TBitmap32::Changed() {
  if (updateCount_ == 0 && OnChange) OnChange(*this);
}

}  // namespace hk
