/*
 * A skin picture that loads lazily. Each setter records what became stale in the dirty_ bits and
 * calls RaiseChange. GetBitmap then does only the marked work: reload from the shared cache, then
 * the transparency pass, then it clears the bits.
 */
#include "KGraphic.h"

namespace hk {

void KGraphic::SetFileName(const std::string& name) {
  if (name.empty() || name == fileName_) return;
  fileName_ = name;
  dirty_ = kAllDirty;
  RaiseChange();
}

// Slicing only affects how the picture is drawn, so its pixels stay valid and nothing is marked
// dirty.
void KGraphic::SetSliced(bool value) {
  if (value == sliced_) return;
  sliced_ = value;
  RaiseChange();
}

void KGraphic::SetTransparencyMode(uint8_t mode) {
  if (mode == transparencyMode_) return;
  transparencyMode_ = mode;
  dirty_ = kAllDirty;
  RaiseChange();
}

void KGraphic::SetKeyColor(TColor color) {
  if (color == keyColor_) return;
  keyColor_ = color;
  // The key colour only matters in colour-key mode, so other modes keep their processed pixels.
  if (transparencyMode_ == kColorKey) dirty_ = kAllDirty;
  RaiseChange();
}

void KGraphic::RaiseChange() {
  if (changeHandler_) changeHandler_(*this);
}

TBitmap32& KGraphic::GetBitmap() {
  if (fileName_.empty()) return picture_;
  picture_.DrawMode = TDrawMode::dmOpaque;
  if ((dirty_ & (kReload | kTransparency | kPending)) == 0) return picture_;
  // The reload comes before the transparency pass, because that pass rewrites the freshly assigned
  // pixels.
  if (dirty_ & kReload) {
    picture_.Assign(cache_.GetPicture(fileName_));
    dirty_ &= uint8_t(~kReload);
  }
  if (dirty_ & kTransparency) {
    ApplyTransparency();
    dirty_ &= uint8_t(~kTransparency);
  }
  dirty_ &= uint8_t(~kPending);
  return picture_;
}

void KGraphic::ApplyTransparency() {
  TColor32* pixels = picture_.Bits();
  const size_t count = size_t(picture_.Width()) * size_t(picture_.Height());
  if (transparencyMode_ == kOpaque) {
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  } else if (transparencyMode_ == kColorKey) {
    // Only the RGB parts are compared. With the key colour magenta, a pixel 0xFFFF00FF becomes
    // 0x00FF00FF (alpha 0), and every other pixel gets alpha 0xFF.
    const TColor32 key = ColorToColor32(keyColor_) & 0x00FFFFFFu;
    for (size_t i = 0; i < count; ++i) {
      const TColor32 rgb = pixels[i] & 0x00FFFFFFu;
      pixels[i] = rgb == key ? rgb : (rgb | 0xFF000000u);
    }
    picture_.Changed();
  }
}

}  // namespace hk
