#pragma once

#include <gtkmm/fixed.h>

namespace hk {

// A container that places its children at fixed pixels and asks for exactly the size its owner
// gives it, however far its children reach: children outside it are cut off, never make it grow.
class TClientArea : public Gtk::Fixed {
 public:
  void SetPreferredSize(int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  int width_ = 0;
  int height_ = 0;
};

}  // namespace hk
