#pragma once

#include <gtkmm/window.h>

#include "ShapeRegions.h"

namespace hk {

// Gives a top-level window its region as window shape and as input shape, so that the desktop
// shows through the holes and clicks there fall through; none removes both. The window is
// realized first if need be.
//
// The region goes to the X server directly, as the banded rectangle list it is, in one request
// (large ones as big requests): the toolkit's own path sends a region of more than about 32,000
// rectangles in a request the server refuses. The input shape is copied from the window shape.
void SetWindowShape(Gtk::Window& window, const TRegion* region);

}  // namespace hk
