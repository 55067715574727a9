#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TColor32.h"
#include "TRect.h"

namespace hk {

class TBitmap32;

// How a bitmap combines with the one it is drawn onto: dmOpaque copies its pixels with their
// alpha, dmBlend lays them over the destination by their alpha, dmCustom asks the
// pixel-combine handler for every pixel.
enum class TDrawMode { dmOpaque, dmBlend, dmCustom };

// F: the pixel being drawn, B: the destination pixel (written back), M: master alpha.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, TColor32 M)>;
using TBitmapNotifyEvent = std::function<void(TBitmap32& sender)>;

// Memory for the pixels of a width x height bitmap, rows of exactly width pixels, every pixel 0,
// kept alive by the pointer; none to let the bitmap use memory of its own.
using TPixelAllocator = std::function<std::shared_ptr<TColor32[]>(int32_t width, int32_t height)>;

// Source coordinate of every destination coordinate from clipFrom to clipTo (exclusive) when
// dstLength pixels from dstFrom show srcLength pixels from srcFrom with the nearest-pixel
// filter: each destination pixel takes the source pixel under its centre.
std::vector<int32_t> NearestMap(int32_t dstFrom, int32_t dstLength, int32_t clipFrom, int32_t clipTo,
                                int32_t srcFrom, int32_t srcLength);

// A width x height picture of TColor32 pixels, rows top to bottom.
class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(int32_t width, int32_t height) { SetSize(width, height); }
  TBitmap32(const TBitmap32&) = delete;
  TBitmap32& operator=(const TBitmap32&) = delete;
  TBitmap32(TBitmap32&&) = default;
  TBitmap32& operator=(TBitmap32&&) = default;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }

  // A new size loses the content (every pixel becomes 0) and raises the change and the resize
  // notification; the same size keeps everything. Negative sizes count as 0. True when the size
  // changed.
  bool SetSize(int32_t width, int32_t height);
  // The same for a caller that writes every pixel next: the pixels of a new size are left as
  // they come, not cleared.
  bool SetSizeForOverwrite(int32_t width, int32_t height);

  // Where the pixels of every later size come from (a back buffer can live in memory that the
  // display reads directly). Takes effect at the next size change, or at MoveToAllocatorMemory.
  void SetAllocator(TPixelAllocator allocator) { allocator_ = std::move(allocator); }
  // Takes memory for the current size from the allocator, losing the pixels (they become 0);
  // false, and nothing changed, when it gives none.
  bool MoveToAllocatorMemory();

  TColor32* Bits() { return pixels_.get(); }
  const TColor32* Bits() const { return pixels_.get(); }
  TColor32* ScanLine(int32_t y) { return Bits() + size_t(y) * size_t(width_); }
  const TColor32* ScanLine(int32_t y) const { return Bits() + size_t(y) * size_t(width_); }
  TColor32 Pixel(int32_t x, int32_t y) const { return ScanLine(y)[x]; }
  void SetPixel(int32_t x, int32_t y, TColor32 c) { ScanLine(y)[x] = c; }

  // Fill everything, or a rectangle cut to the bitmap; both raise the change notification.
  void Clear(TColor32 color);
  void FillRectS(const TRect& rect, TColor32 color);

  // Draws srcRect of src stretched into dstRect of this bitmap with the nearest-pixel filter,
  // combining by src's draw mode and pixel-combine handler. Only the part of dstRect inside
  // this bitmap is written; a source rectangle reaching outside src is cut to src, and an
  // empty one draws nothing. Raises this bitmap's change notification when it drew.
  void Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src);

  // Copies size, pixels and draw mode of src (one change notification at the end).
  void Assign(const TBitmap32& src);

  TDrawMode DrawMode = TDrawMode::dmOpaque;
  TPixelCombineEvent OnPixelCombine;

  // The change bracket: inside it Changed raises nothing. Closing it raises nothing either.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() { --updateCount_; }
  int32_t UpdateCount() const { return updateCount_; }
  void Changed();
  TBitmapNotifyEvent OnChange;
  TBitmapNotifyEvent OnResize;

  // The bitmap's own lock, held around block copies from it and drawings of it.
  void Lock() { ++lockCount_; }
  void Unlock() { --lockCount_; }
  int32_t LockCount() const { return lockCount_; }

 private:
  bool Reallocate(int32_t width, int32_t height, bool clear);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::shared_ptr<TColor32[]> pixels_;
  // Pixels the memory holds; memory of the bitmap's own is reused for smaller sizes.
  size_t capacity_ = 0;
  bool ownMemory_ = true;
  TPixelAllocator allocator_;
  int32_t updateCount_ = 0;
  int32_t lockCount_ = 0;
};

// Holds a bitmap's lock for a scope, so that it is released on every path.
class TBitmapLock {
 public:
  explicit TBitmapLock(TBitmap32& bitmap) : bitmap_(bitmap) { bitmap_.Lock(); }
  ~TBitmapLock() { bitmap_.Unlock(); }
  TBitmapLock(const TBitmapLock&) = delete;
  TBitmapLock& operator=(const TBitmapLock&) = delete;

 private:
  TBitmap32& bitmap_;
};

// F laid over B by F's alpha; B keeps its own alpha.
TColor32 BlendPixel(TColor32 f, TColor32 b);

}  // namespace hk
