#pragma once

#include "TBitmapSurface.h"
#include "TClientArea.h"
#include "TSurfaceEvents.h"

namespace hk {

// A child window showing a bitmap surface; it can hold child controls of its own. Visible
// from creation. Unless given a colour of its own it takes the colour of the surface it lies
// on. A change of the surface repaints it.
class TZFrame : public TClientArea, public TBitmapSurface {
 public:
  TZFrame();
  ~TZFrame() override;

  TColor Color() const override;
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }

  void Put(Gtk::Widget& child, int x, int y) { PutChild(child, x, y); }

  void NotifyChanged() override;

 protected:
  void Resize() override;
  void RequestRepaint() override { queue_draw(); }
  void PlatformSetBounds(const TRect& bounds) override;
  Cairo::RefPtr<Cairo::Surface> CreateBufferImage(int32_t width, int32_t height) override {
    return events_.CreateBufferImage(width, height);
  }

 private:
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  TSurfaceEvents events_{*this, *this};
};

}  // namespace hk
