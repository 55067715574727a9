#pragma once

#include <array>

#include "TBitmap32.h"
#include "TRect.h"

namespace hk {

struct TSlice {
  TRect Source;
  TRect Dest;
};

// The nine slices that lay a pw x ph picture with the inner (stretch) rectangle `inner` over a
// W x H surface: corners keep their size, edges stretch along one axis, the centre along both.
// In drawing order: top-left, top, top-right, left, centre, right, bottom-left, bottom,
// bottom-right.
std::array<TSlice, 9> NineSlices(int32_t pw, int32_t ph, const TRect& inner, int32_t width, int32_t height);

// Draws src as nine slices over the whole of dst. Slices that come out empty or inverted (a
// surface narrower than the picture's fixed parts) draw nothing.
void DrawNineSlice(TBitmap32& dst, const TBitmap32& src, const TRect& inner);

// Gives dst the size width x height (SetSize) and draws src over it as nine slices, with the
// same result as DrawNineSlice. When the slices cover every pixel once (the usual case) it
// does so in one pass over the rows, without clearing the new size first.
void RebuildNineSlice(TBitmap32& dst, int32_t width, int32_t height, const TBitmap32& src, const TRect& inner);

}  // namespace hk
