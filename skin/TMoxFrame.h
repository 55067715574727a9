#pragma once

#include "TMoxSurface.h"
#include "TZFrame.h"

namespace hk {

extern template class TMoxSurface<TZFrame>;

// A skinned child window. Its shape is its input shape (clicks in the holes reach the widget
// below) and clips its painting, so that the parent shows through the holes.
class TMoxFrame : public TMoxSurface<TZFrame> {
 public:
  TMoxFrame();

  void PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc) override;

 protected:
  // Rebuilds surface and shape after the frame's own Resize.
  void Resize() override;
  TSize RoundCorner() const override { return {4, 4}; }
  // Always stretched to the window.
  void RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) override;
  void GiveShape(const TRegion* region) override;

 private:
  Cairo::RefPtr<Cairo::Region> clip_;
};

}  // namespace hk
