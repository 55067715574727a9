#include "NineSlice.h"

namespace hk {

std::array<TSlice, 9> NineSlices(int32_t pw, int32_t ph, const TRect& inner, int32_t width, int32_t height) {
  const int32_t l = inner.Left;
  const int32_t t = inner.Top;
  const int32_t r = inner.Right;
  const int32_t b = inner.Bottom;
  const int32_t dx = width - pw;
  const int32_t dy = height - ph;
  return {{
      {{0, 0, l, t}, {0, 0, l, t}},
      {{l, 0, r, t}, {l, 0, r + dx, t}},
      {{r, 0, pw, t}, {r + dx, 0, width, t}},
      {{0, t, l, b}, {0, t, l, b + dy}},
      {{l, t, r, b}, {l, t, r + dx, b + dy}},
      {{r, t, pw, b}, {r + dx, t, width, b + dy}},
      {{0, b, l, ph}, {0, b + dy, l, height}},
      {{l, b, r, ph}, {l, b + dy, r + dx, height}},
      {{r, b, pw, ph}, {r + dx, b + dy, width, height}},
  }};
}

void DrawNineSlice(TBitmap32& dst, const TBitmap32& src, const TRect& inner) {
  for (const TSlice& slice : NineSlices(src.Width(), src.Height(), inner, dst.Width(), dst.Height())) {
    dst.Draw(slice.Dest, slice.Source, src);
  }
}

}  // namespace hk
