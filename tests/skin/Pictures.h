#pragma once

#include <functional>
#include <string>

#include "TBitmap32.h"

namespace hk::test {

// A width x height picture whose pixel (x, y) is pixel(x, y).
void Paint(TBitmap32& bitmap, int32_t width, int32_t height, const std::function<TColor32(int32_t, int32_t)>& pixel);
void Fill(TBitmap32& bitmap, int32_t width, int32_t height, TColor32 color);

// Picture files made from a bitmap: a 32-bit Windows bitmap (alpha kept, bottom-up rows), a
// 24-bit one, and a PNG with alpha (through gdk-pixbuf).
void WriteBmp32(const std::string& path, const TBitmap32& bitmap);
void WriteBmp24(const std::string& path, const TBitmap32& bitmap);
void WritePng(const std::string& path, const TBitmap32& bitmap);

}  // namespace hk::test
