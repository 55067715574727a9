#pragma once

#include <gtkmm/window.h>

#include "ShapeRegions.h"

namespace hk {

// Gives a top-level window its region as window shape and as input shape, so that the desktop
// shows through the holes and clicks there fall through; none removes both. The window is
// realized first if need be.
//
// The region goes to the X server directly: the toolkit's own path sends any region as one shape
// request, and the server refuses (or empties) shape requests of more than about 32,000
// rectangles. A short list goes as a shape request, a longer one as a region of the server.
void SetWindowShape(Gtk::Window& window, const TRegion* region);

}  // namespace hk
