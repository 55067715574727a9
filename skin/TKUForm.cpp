#include "TKUForm.h"

#include <algorithm>

namespace hk {

TKUForm::TKUForm() : noImage_(100, 100) {
  // A grey tile with a dark frame and a red cross.
  noImage_.Clear(Color32(224, 224, 224));
  for (int32_t i = 0; i < 100; ++i) {
    for (int32_t t = -1; t <= 1; ++t) {
      const int32_t j = std::clamp(i + t, 0, 99);
      noImage_.SetPixel(i, j, Color32(192, 0, 0));
      noImage_.SetPixel(99 - i, j, Color32(192, 0, 0));
    }
    for (int32_t edge : {0, 99}) {
      noImage_.SetPixel(i, edge, Color32(64, 64, 64));
      noImage_.SetPixel(edge, i, Color32(64, 64, 64));
    }
  }
}

TKUForm& KUForm() {
  static TKUForm form;
  return form;
}

}  // namespace hk
