#pragma once

#include <cstdint>

namespace hk {

// A 32-bit pixel: alpha in the top byte, then red, green, blue; not premultiplied.
using TColor32 = uint32_t;

constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFFu) | (TColor32(a) << 24); }

// Colour values as projects write them: red in bits 0 to 7, green 8 to 15, blue 16 to 23.
// A negative value names a system colour by the index in its low byte.
using TColor = int32_t;

constexpr TColor clBtnFace = TColor(0x8000000F);

// The RGB of a colour value (0x00BBGGRR); system colours give the classic default of their
// index, an unknown index gives black.
TColor ColorToRGB(TColor color);

// The colour value as an opaque pixel.
TColor32 ColorToColor32(TColor color);

}  // namespace hk
