#pragma once

#include "TMoxSurface.h"
#include "TZForm.h"

namespace hk {

extern template class TMoxSurface<TZForm>;

// A skinned top-level window. Its shape cuts real holes: the desktop shows through them and
// clicks there fall through to whatever lies below.
class TMoxForm : public TMoxSurface<TZForm> {
 public:
  TMoxForm();

 protected:
  // Rebuilds surface and shape before the window's own handling of the new size.
  void SizeChanged() override;
  TSize RoundCorner() const override { return {10, 10}; }
  // Kinds 0 to 3 keep the picture at its own size (the surface stretches it when painting);
  // the picture mask stretches it to the window so that the mask fits the window.
  void RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) override;
  void GiveShape(const TRegion* region) override;
};

}  // namespace hk
