#pragma once

#include <optional>

#include "KGraphic.h"
#include "ShapeRegions.h"
#include "TBitmapSurface.h"

namespace hk {

// Window shapes a skinned window can take.
enum : uint8_t {
  kShapeRectangle = 0,
  kShapeEllipse = 1,
  kShapeRoundRect = 2,
  kShapeNone = 3,
  kShapePictureMask = 4,
};

// What the shaped form and the shaped frame share: a skin picture drawn over the surface
// (stretched or as a nine-slice) at the window's size, and a window shape, most often the
// picture's opaque pixels. Surface is TZForm or TZFrame; the two differ in the hooks below.
template <class Surface>
class TMoxSurface : public Surface {
 public:
  TMoxSurface();
  ~TMoxSurface() override;

  KGraphic& SkinPicture() { return skinPicture_; }
  uint8_t ShapeKind() const { return shapeKind_; }
  int32_t AlphaThreshold() const { return alphaThreshold_; }

  void SetShapeKind(uint8_t kind);
  void SetAlphaThreshold(int32_t value);

  // The skin picture's change handler.
  virtual void PictureChanged();
  virtual void RebuildSurface();
  virtual void ApplyShape();

  // The region the window was given last; none when it has no shape.
  const std::optional<TRegion>& Shape() const { return shape_; }

 protected:
  // What a size change does, before the form's platform handling or after the frame's Resize.
  void SizeReaction();
  // The corner ellipse of shape kind 2.
  virtual TSize RoundCorner() const = 0;
  // Lays an unsliced picture over the surface bitmap.
  virtual void RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) = 0;
  // Gives the window its region; none removes its shape.
  virtual void GiveShape(const TRegion* region) = 0;

 private:
  void FollowSliced();

  KGraphic skinPicture_;
  uint8_t shapeKind_ = kShapeRectangle;
  int32_t alphaThreshold_ = 0;
  std::optional<TRegion> shape_;
};

}  // namespace hk
