#include "WindowShape.h"

// Xlib only after the toolkit's own headers.
#include <X11/Xlib-xcb.h>
#include <gdk/gdkx.h>
#include <xcb/shape.h>

#include <algorithm>
#include <vector>

namespace hk {
namespace {

std::vector<xcb_rectangle_t> XRects(const TRegion& region) {
  std::vector<xcb_rectangle_t> rects(region.Rects.size());
  std::transform(region.Rects.begin(), region.Rects.end(), rects.begin(), [](const TRect& r) {
    return xcb_rectangle_t{int16_t(r.Left), int16_t(r.Top), uint16_t(r.Width()), uint16_t(r.Height())};
  });
  return rects;
}

}  // namespace

void SetWindowShape(Gtk::Window& window, const TRegion* region) {
  if (!window.get_realized()) gtk_widget_realize(GTK_WIDGET(window.gobj()));
  GdkWindow* gdkWindow = window.get_window()->gobj();
  xcb_connection_t* connection = XGetXCBConnection(gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow)));
  const xcb_window_t xid = xcb_window_t(gdk_x11_window_get_xid(gdkWindow));
  if (!region) {
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xid, 0, 0, XCB_NONE);
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, xid, 0, 0, XCB_NONE);
  } else {
    const std::vector<xcb_rectangle_t> rects = XRects(*region);
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, xid, 0, 0,
                         uint32_t(rects.size()), rects.data());
    xcb_shape_combine(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING, xid, 0, 0, xid);
  }
  xcb_flush(connection);
}

}  // namespace hk
