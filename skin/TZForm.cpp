#include "TZForm.h"

#include <algorithm>

namespace hk {

TZForm::TZForm() {
  set_decorated(false);
  // The surface paints every pixel itself: no background is erased under it.
  set_app_paintable(true);
  add(client_);
  client_.show();
}

TZForm::~TZForm() = default;

void TZForm::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void TZForm::PlatformSetBounds(const TRect& bounds) {
  move(bounds.Left, bounds.Top);
  resize(std::max(bounds.Width(), 1), std::max(bounds.Height(), 1));
}

}  // namespace hk
