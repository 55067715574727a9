#pragma once

#include <string>

#include "KGraphic.h"
#include "TMoxSurface.h"

namespace hk::test {

// The skin settings every element gives its window, in the elements' order: colour-key
// transparency with the element's invisible colour, alpha threshold 100, picture mask, then the
// key colour and the picture.
template <class Skinned>
void GiveElementSkin(Skinned& window, TColor invisibleColor, const std::string& picture) {
  window.SkinPicture().SetTransparencyMode(KGraphic::kColorKey);
  window.SetAlphaThreshold(100);
  window.SetShapeKind(kShapePictureMask);
  window.SkinPicture().SetKeyColor(invisibleColor);
  if (!picture.empty()) window.SkinPicture().SetFileName(picture);
}

}  // namespace hk::test
