#pragma once

#include <gtkmm/window.h>

#include "TColor32.h"

namespace hk {

// The full-screen background shown behind the main window in screen-saver mode. Borderless,
// covering the screen, never taking the mouse or the keyboard; hidden until ShowBackground.
class TBGForm : public Gtk::Window {
 public:
  TBGForm();

  TColor Color() const { return color_; }
  // Shows the window in the given colour behind all other windows. Once it is showing,
  // nothing happens (its colour stays).
  void ShowBackground(TColor color);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  TColor color_ = clBtnFace;
};

}  // namespace hk
