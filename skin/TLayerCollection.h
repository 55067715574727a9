#pragma once

#include <cairomm/context.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TBitmap32.h"

namespace hk {

struct TPlacementTransform;

// Layer option bits.
constexpr uint32_t LOB_VISIBLE = 0x80000000u;
constexpr uint32_t LOB_GDI_OVERLAY = 0x40000000u;

// Something painted over a surface's bitmap. The runtime itself adds no layers and layers
// never take mouse events, so the mouse events of a surface always name no layer.
class TCustomLayer {
 public:
  virtual ~TCustomLayer() = default;
  uint32_t LayerOptions = LOB_VISIBLE;
  // Onto the back buffer (by the draw-layers stage).
  virtual void Paint(TBitmap32& buffer) = 0;
  // Onto the window itself, after the buffer was copied there (layers with LOB_GDI_OVERLAY).
  virtual void PaintGDI(const Cairo::RefPtr<Cairo::Context>& canvas) = 0;
};

class TLayerCollection {
 public:
  explicit TLayerCollection(const TPlacementTransform* transform) : transform_(transform) {}

  int32_t Count() const { return int32_t(items_.size()); }
  TCustomLayer& Items(int32_t index) { return *items_[size_t(index)]; }
  void Add(std::unique_ptr<TCustomLayer> layer) {
    items_.push_back(std::move(layer));
    Changed();
  }
  const TPlacementTransform* Transform() const { return transform_; }

  std::function<void()> OnChange;
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  const TPlacementTransform* transform_;
  std::vector<std::unique_ptr<TCustomLayer>> items_;
};

}  // namespace hk
