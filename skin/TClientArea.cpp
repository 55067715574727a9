/*
 * Sizes the container to exactly the size its owner set, and for the pass-through kind realizes it
 * with an input-transparent window of its own; children placed through PutChild that are bitmap
 * surfaces are told their new place.
 */
#include "TClientArea.h"

#include "TBitmapSurface.h"

namespace hk {

TClientArea::TClientArea(Kind kind) : passThrough_(kind == Kind::PassThrough) {
  // The window is requested before realization so that on_realize has a window of its own to mark
  // pass-through.
  if (passThrough_) set_has_window(true);
}

void TClientArea::PutChild(Gtk::Widget& child, int x, int y) {
  put(child, x, y);
  // Only bitmap surfaces are told their place, through Moved; other widgets are only put.
  if (auto* surface = dynamic_cast<TBitmapSurface*>(&child)) surface->Moved(x, y);
}

void TClientArea::on_realize() {
  Gtk::Fixed::on_realize();
  if (passThrough_) get_window()->set_pass_through(true);
}

void TClientArea::SetPreferredSize(int width, int height) {
  // An unchanged size returns early, so no needless resize is queued.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  queue_resize();
}

// Minimum and natural are both the stored size, so the container never asks for more or less.
void TClientArea::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = width_; }

void TClientArea::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = height_; }

void TClientArea::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = width_;
}

void TClientArea::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = height_;
}

}  // namespace hk
