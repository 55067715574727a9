/*
 * Implements the TBitmap32 pixel store: sizing with memory reuse or outside memory, fills, a
 * nearest-pixel stretch with three combine modes, and copying. Every method that writes pixels
 * ends in Changed, so an OnChange listener gets one call per operation unless an update bracket is
 * open. OnResize is raised directly from Reallocate and fires even inside a bracket.
 */
#include "TBitmap32.h"

#include <algorithm>
#include <cstring>

namespace hk {

std::vector<int32_t> NearestMap(int32_t dstFrom, int32_t dstLength, int32_t clipFrom, int32_t clipTo,
                                int32_t srcFrom, int32_t srcLength) {
  std::vector<int32_t> map(size_t(std::max(0, clipTo - clipFrom)));
  for (int32_t d = clipFrom; d < clipTo; ++d) {
    // The centre of destination pixel k is k + 0.5, which maps to (2k+1)·srcLength /
    // (2·dstLength), floored, in 64 bits. For example, 4 destination pixels over 2 source pixels
    // give 1·2/8=0, 3·2/8=0, 5·2/8=1 and 7·2/8=1.
    const int64_t offset = (2 * int64_t(d - dstFrom) + 1) * srcLength / (2 * int64_t(dstLength));
    map[size_t(d - clipFrom)] = srcFrom + int32_t(offset);
  }
  return map;
}

TColor32 BlendPixel(TColor32 f, TColor32 b) {
  const uint32_t a = AlphaComponent(f);
  if (a == 0) return b;
  if (a == 255) return f;
  // This is rounded integer blending. For example, a=128 with fc=255 and bc=0 gives
  // (32640+127)/255 = 128.
  auto mix = [a](uint32_t fc, uint32_t bc) { return (fc * a + bc * (255 - a) + 127) / 255; };
  return Color32(uint8_t(mix(RedComponent(f), RedComponent(b))),
                 uint8_t(mix(GreenComponent(f), GreenComponent(b))),
                 uint8_t(mix(BlueComponent(f), BlueComponent(b))), AlphaComponent(b));
}

bool TBitmap32::SetSize(int32_t width, int32_t height) { return Reallocate(width, height, true); }

bool TBitmap32::SetSizeForOverwrite(int32_t width, int32_t height) { return Reallocate(width, height, false); }

bool TBitmap32::Reallocate(int32_t width, int32_t height, bool clear) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The same size returns false and raises no notification.
  if (width == width_ && height == height_) return false;
  const size_t count = size_t(width) * size_t(height);
  // The allocator is asked again at every size change. Only when it gives nothing does the bitmap
  // fall back to memory of its own.
  std::shared_ptr<TColor32[]> given = allocator_ ? allocator_(width, height) : nullptr;
  if (given) {
    // Given memory comes cleared.
    pixels_ = std::move(given);
    capacity_ = count;
    ownMemory_ = false;
    clear = false;
  } else if (!ownMemory_ || count > capacity_ || count < capacity_ / 4) {
    // Memory of its own is kept when the new size fits into it (a window resized by a few pixels
    // does not reallocate), and given back when the picture becomes much smaller.
    pixels_ = count > 0 ? std::shared_ptr<TColor32[]>(std::make_unique_for_overwrite<TColor32[]>(count)) : nullptr;
    capacity_ = count;
    ownMemory_ = true;
  }
  // Reused memory of its own still holds the old pixels, so SetSize clears them and
  // SetSizeForOverwrite leaves them. With a count of 0 nothing is written.
  if (clear) std::fill_n(Bits(), count, TColor32(0));
  width_ = width;
  height_ = height;
  Changed();
  if (OnResize) OnResize(*this);
  return true;
}

bool TBitmap32::MoveToAllocatorMemory() {
  // The size stays the same and no notification is raised.
  if (!allocator_ || Empty()) return false;
  std::shared_ptr<TColor32[]> given = allocator_(width_, height_);
  if (!given) return false;
  pixels_ = std::move(given);
  capacity_ = size_t(width_) * size_t(height_);
  ownMemory_ = false;
  return true;
}

void TBitmap32::Clear(TColor32 color) {
  std::fill_n(Bits(), size_t(width_) * size_t(height_), color);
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
  // Drawing a bitmap onto itself goes through a copy, so that the rows it reads are not
  // overwritten while it draws. Assign does not copy OnPixelCombine, so it is set on the copy by
  // hand.
  if (&src == this) {
    TBitmap32 copy;
    copy.Assign(src);
    copy.OnPixelCombine = src.OnPixelCombine;
    Draw(dstRect, srcRect, copy);
    return;
  }
  const TRect s = IntersectRect(srcRect, src.BoundsRect());
  const TRect clip = IntersectRect(dstRect, BoundsRect());
  // dstRect is tested on its own because NearestMap divides by its length.
  if (s.IsEmpty() || dstRect.IsEmpty() || clip.IsEmpty()) return;

  const auto xmap = NearestMap(dstRect.Left, dstRect.Width(), clip.Left, clip.Right, s.Left, s.Width());
  const auto ymap = NearestMap(dstRect.Top, dstRect.Height(), clip.Top, clip.Bottom, s.Top, s.Height());
  // With equal widths the map is consecutive: (2k+1)·L/(2L) floors to k. That lets one memcpy
  // starting at xmap[0] copy the whole clipped row.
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
          // The master alpha passed to the handler is always 255.
          for (size_t x = 0; x < xmap.size(); ++x) src.OnPixelCombine(row[xmap[x]], d[x], 255);
        }
        break;
    }
  }
  Changed();
}

void TBitmap32::Assign(const TBitmap32& src) {
  if (&src == this) return;
  // The bracket silences the Changed that SetSizeForOverwrite raises, leaving the single Changed
  // at the end. OnResize still fires.
  BeginUpdate();
  SetSizeForOverwrite(src.width_, src.height_);
  std::copy_n(src.Bits(), size_t(width_) * size_t(height_), Bits());
  DrawMode = src.DrawMode;
  EndUpdate();
  Changed();
}

void TBitmap32::Changed() {
  // Because EndUpdate raises nothing, changes made inside a bracket are reported only by the next
  // Changed called at count 0.
  if (updateCount_ == 0 && OnChange) OnChange(*this);
}

}  // namespace hk
