#pragma once

#include <gtkmm/widget.h>

namespace hk {

// The window system's interactive move of the window that holds widget, following the pointer
// until the button is released; started from the press that is being handled (any button,
// else the left one at the pointer). The widget's surface gives back the mouse first. Without
// a window manager the toolkit moves the window itself.
void SystemMove(Gtk::Widget& widget);

// The same for an interactive size change from the bottom-right corner.
void SystemSize(Gtk::Widget& widget);

}  // namespace hk
