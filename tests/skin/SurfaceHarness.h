#pragma once

#include "TBitmapSurface.h"

namespace hk::test {

// A bitmap surface without a window: counts repaint requests and takes every size it is given.
class HarnessSurface : public TBitmapSurface {
 public:
  TColor Color() const override { return color; }
  TColor color = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  int repaints = 0;
  int resizes = 0;

 protected:
  void RequestRepaint() override { ++repaints; }
  void PlatformSetBounds(const TRect&) override {}
  void Resize() override {
    ++resizes;
    TBitmapSurface::Resize();
  }
};

}  // namespace hk::test
