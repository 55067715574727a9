#include "WindowShape.h"

// Xlib only after the toolkit's own headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

namespace hk {
namespace {

// The server reads shape requests of 32,768 rectangles or more wrongly (it makes an empty shape
// of them); lists up to this length go as they are.
constexpr size_t kRectsPerShapeRequest = 32000;

std::vector<XRectangle> XRects(const TRegion& region) {
  std::vector<XRectangle> rects(region.Rects.size());
  std::transform(region.Rects.begin(), region.Rects.end(), rects.begin(), [](const TRect& r) {
    return XRectangle{short(r.Left), short(r.Top), static_cast<unsigned short>(r.Width()),
                      static_cast<unsigned short>(r.Height())};
  });
  return rects;
}

// A longer list becomes a region of the server first (a request of any length), which then
// shapes the window.
void SetShapesFromServerRegion(Display* display, ::Window window, std::vector<XRectangle>& rects) {
  // The server takes region requests only from clients that said which version they speak;
  // saying it once per connection is enough (it costs a round trip).
  static Display* told = nullptr;
  if (told != display) {
    int major = 2;
    int minor = 0;
    XFixesQueryVersion(display, &major, &minor);
    told = display;
  }
  const XserverRegion region = XFixesCreateRegion(display, rects.data(), int(rects.size()));
  XFixesSetWindowShapeRegion(display, window, ShapeBounding, 0, 0, region);
  XFixesSetWindowShapeRegion(display, window, ShapeInput, 0, 0, region);
  XFixesDestroyRegion(display, region);
}

}  // namespace

void SetWindowShape(Gtk::Window& window, const TRegion* region) {
  if (!window.get_realized()) gtk_widget_realize(GTK_WIDGET(window.gobj()));
  GdkWindow* gdkWindow = window.get_window()->gobj();
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow));
  const ::Window xid = gdk_x11_window_get_xid(gdkWindow);
  if (!region) {
    XShapeCombineMask(display, xid, ShapeBounding, 0, 0, None, ShapeSet);
    XShapeCombineMask(display, xid, ShapeInput, 0, 0, None, ShapeSet);
  } else {
    std::vector<XRectangle> rects = XRects(*region);
    if (rects.size() <= kRectsPerShapeRequest) {
      XShapeCombineRectangles(display, xid, ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet,
                              YXBanded);
      XShapeCombineShape(display, xid, ShapeInput, 0, 0, xid, ShapeBounding, ShapeSet);
    } else {
      SetShapesFromServerRegion(display, xid, rects);
    }
  }
  XFlush(display);
}

}  // namespace hk
