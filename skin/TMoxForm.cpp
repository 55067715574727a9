/*
 * Reacts to size changes, lays out an unsliced picture by shape kind and hands the computed region
 * to the top-level window as its shape.
 */
#include "TMoxForm.h"

#include "WindowShape.h"

namespace hk {

TMoxForm::TMoxForm() {
  set_name("MoxForm");
  set_title("MoxForm");
}

void TMoxForm::SizeChanged() {
  // The surface and shape are rebuilt before TZForm's own size handling runs.
  SizeReaction();
  TZForm::SizeChanged();
}

void TMoxForm::RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) {
  if (ShapeKind() < kShapePictureMask) {
    surface.SetSize(picture.Width(), picture.Height());
    surface.Draw(picture.BoundsRect(), picture.BoundsRect(), picture);
  } else if (ShapeKind() == kShapePictureMask) {
    surface.SetSize(Width(), Height());
    surface.Draw(ClientRect(), picture.BoundsRect(), picture);
  }
}

void TMoxForm::GiveShape(const TRegion* region) {
  SetWindowShape(*this, region);
  // A redraw is queued so the new outline shows at once.
  queue_draw();
}

}  // namespace hk
