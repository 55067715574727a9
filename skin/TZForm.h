#pragma once

#include <gtkmm/window.h>

#include "TBitmapSurface.h"
#include "TClientArea.h"
#include "TSurfaceEvents.h"

namespace hk {

// A borderless top-level window showing a bitmap surface. Hidden until shown. Child controls
// are put on its client area at surface pixels. A change of the surface only raises OnChange;
// repainting is left to whoever made the change.
class TZForm : public Gtk::Window, public TBitmapSurface {
 public:
  TZForm();
  ~TZForm() override;

  TColor Color() const override { return color_; }
  void SetColor(TColor color);

  void Put(Gtk::Widget& child, int x, int y) { client_.PutChild(child, x, y); }
  Gtk::Fixed& ClientArea() { return client_; }

 protected:
  void RequestRepaint() override { queue_draw(); }
  void PlatformSetBounds(const TRect& bounds) override;
  Cairo::RefPtr<Cairo::Surface> CreateBufferImage(int32_t width, int32_t height) override {
    return events_.CreateBufferImage(width, height);
  }

 private:
  TClientArea client_{TClientArea::Kind::PassThrough};
  TColor color_ = clBtnFace;
  TSurfaceEvents events_{*this, *this};
};

}  // namespace hk
