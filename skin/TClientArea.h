#pragma once

#include <gtkmm/fixed.h>

namespace hk {

// A container that places its children at fixed pixels and asks for exactly the size its owner
// gives it, however far its children reach: children outside it are cut off, never make it grow.
//
// A top-level window's client area has a window of its own that lets the pointer pass through
// to the top-level (its children still take their own events). Without that window, every child
// without a window of its own would, when realized, reset the input shape of the top-level.
class TClientArea : public Gtk::Fixed {
 public:
  enum class Kind { Plain, PassThrough };
  explicit TClientArea(Kind kind = Kind::Plain);
  void SetPreferredSize(int width, int height);
  // Puts a child at (x, y); a bitmap surface also learns its new place.
  void PutChild(Gtk::Widget& child, int x, int y);

 protected:
  void on_realize() override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  bool passThrough_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace hk
