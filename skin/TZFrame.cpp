#include "TZFrame.h"

namespace hk {

TZFrame::TZFrame() {
  // A window of its own, so that it takes mouse events, stacks among its siblings and can be
  // given an input shape.
  set_has_window(true);
  show();
}

TZFrame::~TZFrame() = default;

TColor TZFrame::Color() const {
  if (!parentColor_) return color_;
  for (const Gtk::Widget* w = get_parent(); w; w = w->get_parent()) {
    if (const auto* surface = dynamic_cast<const TBitmapSurface*>(w)) return surface->Color();
  }
  return color_;
}

void TZFrame::SetColor(TColor color) {
  parentColor_ = false;
  color_ = color;
  Invalidate();
}

void TZFrame::NotifyChanged() {
  if (ChangeCount() != 0) return;
  Invalidate();
  TBitmapSurface::NotifyChanged();
}

void TZFrame::Resize() {
  InvalidatePlacement();
  FitBuffer();
  SetBufferValid(false);
  TBitmapSurface::Resize();
}

void TZFrame::PlatformSetBounds(const TRect& bounds) {
  if (auto* parent = dynamic_cast<Gtk::Fixed*>(get_parent())) parent->move(*this, bounds.Left, bounds.Top);
  SetPreferredSize(bounds.Width(), bounds.Height());
}

}  // namespace hk
