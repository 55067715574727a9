#include "NineSlice.h"

#include <cstring>
#include <vector>

namespace hk {
namespace {

// The slices along one axis: destination pixels From to To (exclusive) show source pixels
// SrcFrom to SrcTo.
struct TBand {
  int32_t From;
  int32_t To;
  int32_t SrcFrom;
  int32_t SrcTo;

  int32_t Length() const { return To - From; }
  int32_t SrcLength() const { return SrcTo - SrcFrom; }
};

using TBands = std::array<TBand, 3>;

TBands Columns(const std::array<TSlice, 9>& s) {
  TBands bands;
  for (size_t i = 0; i < 3; ++i) bands[i] = {s[i].Dest.Left, s[i].Dest.Right, s[i].Source.Left, s[i].Source.Right};
  return bands;
}

TBands Rows(const std::array<TSlice, 9>& s) {
  TBands bands;
  for (size_t i = 0; i < 3; ++i) {
    const TSlice& slice = s[3 * i];
    bands[i] = {slice.Dest.Top, slice.Dest.Bottom, slice.Source.Top, slice.Source.Bottom};
  }
  return bands;
}

// The bands follow each other from 0 to size without gap, overlap or inversion, and each that
// draws shows pixels that exist in the picture: then every pixel is drawn exactly once.
bool Tiles(const TBands& bands, int32_t size, int32_t srcSize) {
  int32_t at = 0;
  for (const TBand& b : bands) {
    if (b.From != at || b.To < b.From) return false;
    if (b.Length() > 0 && (b.SrcFrom < 0 || b.SrcLength() <= 0 || b.SrcTo > srcSize)) return false;
    at = b.To;
  }
  return at == size;
}

// The source coordinate of every destination coordinate along one axis.
std::vector<int32_t> BandMap(const TBands& bands) {
  std::vector<int32_t> map;
  for (const TBand& b : bands) {
    const auto part = NearestMap(b.From, b.Length(), b.From, b.To, b.SrcFrom, b.SrcLength());
    map.insert(map.end(), part.begin(), part.end());
  }
  return map;
}

// The nine slices of a tiling layout in one pass over the rows: a row that shows the same
// source row as the one above is a copy of it, spans shown at their own size are copied, and
// only the stretched spans are picked pixel by pixel.
void DrawTiled(TBitmap32& dst, const TBitmap32& src, const TBands& columns, const TBands& rows) {
  const std::vector<int32_t> xmap = BandMap(columns);
  const std::vector<int32_t> ymap = BandMap(rows);
  const size_t rowBytes = size_t(dst.Width()) * sizeof(TColor32);
  for (int32_t y = 0; y < dst.Height(); ++y) {
    TColor32* d = dst.ScanLine(y);
    const int32_t sy = ymap[size_t(y)];
    if (y > 0 && ymap[size_t(y - 1)] == sy) {
      std::memcpy(d, dst.ScanLine(y - 1), rowBytes);
      continue;
    }
    const TColor32* s = src.ScanLine(sy);
    for (const TBand& b : columns) {
      if (b.Length() == b.SrcLength()) {
        std::memcpy(d + b.From, s + b.SrcFrom, size_t(b.Length()) * sizeof(TColor32));
      } else {
        for (int32_t x = b.From; x < b.To; ++x) d[x] = s[xmap[size_t(x)]];
      }
    }
  }
}

}  // namespace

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

void RebuildNineSlice(TBitmap32& dst, int32_t width, int32_t height, const TBitmap32& src, const TRect& inner) {
  const auto slices = NineSlices(src.Width(), src.Height(), inner, width, height);
  const TBands columns = Columns(slices);
  const TBands rows = Rows(slices);
  if (src.DrawMode != TDrawMode::dmOpaque || &src == &dst || !Tiles(columns, width, src.Width()) ||
      !Tiles(rows, height, src.Height())) {
    dst.SetSize(width, height);
    DrawNineSlice(dst, src, inner);
    return;
  }
  // Every pixel is about to be drawn: the new size need not be cleared first.
  dst.SetSizeForOverwrite(width, height);
  DrawTiled(dst, src, columns, rows);
  dst.Changed();
}

}  // namespace hk
