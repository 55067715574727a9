/*
 * Integer rectangle with size, emptiness and point tests, plus intersection and stream output; an
 * intersection can come out inverted, and IsEmpty treats that as empty.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace hk {

// A half-open rectangle: Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  // Empty also when inverted.
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }

  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect IntersectRect(const TRect& a, const TRect& b) {
  // No clamping: disjoint rectangles give an inverted result, e.g. (0,0,2,2) with (5,5,8,8) gives
  // (5,5,2,2), which IsEmpty reports as empty.
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

inline std::ostream& operator<<(std::ostream& out, const TRect& r) {
  return out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

}  // namespace hk
