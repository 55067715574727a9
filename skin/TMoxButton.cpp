/*
 * Routes the surface's mouse events to the button handlers, which pick one of four pictures by
 * state and resize the button to it; a disabled button ignores the mouse.
 */
#include "TMoxButton.h"

#include "KUtilities.h"

namespace hk {

TMoxButton::TMoxButton() {
  OnMouseEnter = [this](TBitmapSurface& sender) { BEnter(sender); };
  OnMouseLeave = [this](TBitmapSurface& sender) { BExit(sender); };
  OnMouseUp = [this](TBitmapSurface& sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                     TCustomLayer* layer) { BUp(sender, button, shift, x, y, layer); };
  OnMouseDown = [this](TBitmapSurface& sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                       TCustomLayer* layer) { BDown(sender, button, shift, x, y, layer); };
  set_name(NextComponentName());
}

void TMoxButton::ShowState(uint8_t state) {
  // The array follows the kState values, so the state indexes it directly; a state past the array
  // does nothing.
  const std::string* names[] = {&ImageNormal, &ImageOver, &ImagePressed, &ImageDisabled};
  if (state >= std::size(names)) return;
  const std::string& name = *names[state];
  // An empty name keeps the current picture, and a name already held skips reloading and resizing.
  if (name.empty() || name == SkinPicture().FileName()) return;
  SkinPicture().SetFileName(name);
  const TBitmap32& picture = SkinPicture().GetBitmap();
  // The button keeps its place and takes the picture's size.
  SetBounds(Left(), Top(), picture.Width(), picture.Height());
}

void TMoxButton::BEnter(TBitmapSurface&) {
  if (Enabled()) ShowState(kStateOver);
}

void TMoxButton::BExit(TBitmapSurface&) {
  // Leaving with the left button still held shows the pressed picture, so dragging off keeps it
  // looking down.
  if (Enabled()) ShowState(LeftButtonHeld() ? kStatePressed : kStateNormal);
}

void TMoxButton::BUp(TBitmapSurface&, TMouseButton, TShiftState, int32_t x, int32_t y, TCustomLayer*) {
  // A release inside shows the over picture because the pointer is still on the button; outside,
  // after a drag away, it shows normal.
  if (Enabled()) ShowState(ClientRect().Contains(x, y) ? kStateOver : kStateNormal);
}

void TMoxButton::BDown(TBitmapSurface&, TMouseButton, TShiftState, int32_t, int32_t, TCustomLayer*) {
  if (Enabled()) ShowState(kStatePressed);
}

void TMoxButton::SetEnabled(bool value) {
  // ShowState does not check Enabled, so the disabled picture is shown as well.
  ShowState(value ? kStateNormal : kStateDisabled);
  set_sensitive(value);
}

}  // namespace hk
