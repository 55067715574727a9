#pragma once

#include <cstdint>
#include <vector>

namespace hk {

// Kinds of paint stage a surface knows how to run.
enum : uint32_t {
  PST_CUSTOM = 1,
  PST_CLEAR_BUFFER = 2,
  PST_CLEAR_BACKGND = 3,
  PST_DRAW_BITMAP = 4,
  PST_DRAW_LAYERS = 5,
  PST_CONTROL_FRAME = 6,
  PST_BITMAP_FRAME = 7,
};

// One step of a surface's rendering.
struct TPaintStage {
  bool DsgnTime = false;
  bool RunTime = true;
  uint32_t Stage = 0;
  uint32_t Parameter = 0;
};

// The ordered steps that render a surface's back buffer.
class TPaintStages {
 public:
  TPaintStage& Add() { return items_.emplace_back(); }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }
  int32_t Count() const { return int32_t(items_.size()); }
  TPaintStage& operator[](int32_t index) { return items_[size_t(index)]; }
  const TPaintStage& operator[](int32_t index) const { return items_[size_t(index)]; }

 private:
  std::vector<TPaintStage> items_;
};

}  // namespace hk
