#include "TClientArea.h"

namespace hk {

void TClientArea::SetPreferredSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  queue_resize();
}

void TClientArea::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = width_; }

void TClientArea::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = height_; }

void TClientArea::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = width_;
}

void TClientArea::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = height_;
}

}  // namespace hk
