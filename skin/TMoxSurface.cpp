/*
 * Keeps the skin picture, the surface bitmap and the window shape in step: a picture, shape-kind
 * or size change rebuilds the bitmap from the picture, then computes a region from the shape kind
 * and hands it to the window through GiveShape. The bitmap is rebuilt first because the
 * picture-mask shape is read from it. A sliced picture becomes a nine-slice at the surface's size
 * and is drawn unscaled; an unsliced one is laid out by the subclass and stretched.
 */
#include "TMoxSurface.h"

#include "NineSlice.h"
#include "TZForm.h"
#include "TZFrame.h"

namespace hk {

template <class Surface>
TMoxSurface<Surface>::TMoxSurface() {
  // The handler captures this; the destructor clears it so the picture never calls into a
  // destroyed surface.
  skinPicture_.SetChangeHandler([this](KGraphic&) { PictureChanged(); });
}

template <class Surface>
TMoxSurface<Surface>::~TMoxSurface() {
  skinPicture_.SetChangeHandler(nullptr);
}

template <class Surface>
void TMoxSurface<Surface>::FollowSliced() {
  // A nine-slice is already built at the window's size, so it is drawn one to one; otherwise the
  // surface stretches the bitmap.
  this->SetScaleMode(skinPicture_.Sliced() ? TScaleMode::smNormal : TScaleMode::smStretch);
}

template <class Surface>
void TMoxSurface<Surface>::SetShapeKind(uint8_t kind) {
  shapeKind_ = kind;
  FollowSliced();
  RebuildSurface();
  ApplyShape();
}

template <class Surface>
void TMoxSurface<Surface>::SetAlphaThreshold(int32_t value) {
  if (value == alphaThreshold_) return;
  alphaThreshold_ = value;
  if (shapeKind_ == kShapeNone || shapeKind_ == kShapePictureMask) ApplyShape();
}

template <class Surface>
void TMoxSurface<Surface>::PictureChanged() {
  // An empty bitmap gets a copy of the picture first, so it has pixels even when RebuildSurface
  // returns early.
  if (this->Bitmap().Empty()) this->SetBitmap(skinPicture_.GetBitmap());
  FollowSliced();
  RebuildSurface();
  ApplyShape();
}

template <class Surface>
void TMoxSurface<Surface>::RebuildSurface() {
  // Without a file name the bitmap is left as it is.
  if (skinPicture_.FileName().empty()) return;
  const TBitmap32& picture = skinPicture_.GetBitmap();
  TBitmap32& surface = this->Bitmap();
  // The rebuild is bracketed by BeginUpdate and EndUpdate, then one Changed call reports it.
  surface.BeginUpdate();
  if (skinPicture_.Sliced()) {
    RebuildNineSlice(surface, this->Width(), this->Height(), picture, skinPicture_.InnerRect);
  } else {
    RebuildUnsliced(surface, picture);
  }
  surface.EndUpdate();
  surface.Changed();
}

template <class Surface>
void TMoxSurface<Surface>::ApplyShape() {
  const int32_t w = this->Width();
  const int32_t h = this->Height();
  switch (shapeKind_) {
    case kShapeEllipse:
      // An ellipse is a round rectangle whose corner spans the whole window: 200 x 100 gives a 200
      // x 100 corner.
      shape_ = RoundRectRegion(w, h, w, h);
      break;
    case kShapeRoundRect: {
      const TSize corner = RoundCorner();
      shape_ = RoundRectRegion(w, h, corner.cx, corner.cy);
      break;
    }
    case kShapeNone:
      shape_.reset();
      break;
    case kShapePictureMask:
      if (!this->Bitmap().Empty()) {
        // The mask is taken from the bitmap's alpha against alphaThreshold_; an empty bitmap falls
        // through to the plain rectangle.
        shape_ = BuildAlphaRegion(this->Bitmap(), alphaThreshold_);
        break;
      }
      [[fallthrough]];
    default:
      shape_ = RectRegion(w, h);
      break;
  }
  // No shape passes null, so the window's shape is removed.
  GiveShape(shape_ ? &*shape_ : nullptr);
}

template <class Surface>
void TMoxSurface<Surface>::SizeReaction() {
  // A mask without a picture would be a plain rectangle: keep the shape it has.
  if (shapeKind_ == kShapePictureMask && skinPicture_.FileName().empty()) return;
  // The bitmap is rebuilt at the new size first, so a mask shape is read from it.
  RebuildSurface();
  ApplyShape();
}

// These instantiations match the extern template declarations in TMoxForm.h and TMoxFrame.h, so
// the members are compiled only here.
template class TMoxSurface<TZForm>;
template class TMoxSurface<TZFrame>;

}  // namespace hk
