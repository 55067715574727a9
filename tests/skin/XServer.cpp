/*
 * Reads back from the X server what the toolkit has sent: a window's XID, its shape rectangles,
 * single screen pixels, the root's stacking, and a window's position and size. Every query first
 * calls XSync on the GDK default display, so requests still queued are handled by the server
 * before anything is read.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

namespace hk::test {
namespace {

Display* Dpy() { return gdk_x11_get_default_xdisplay(); }

}  // namespace

unsigned long XWindowOf(Gtk::Window& window) { return gdk_x11_window_get_xid(window.get_window()->gobj()); }

std::vector<TRect> ServerShape(Gtk::Window& window, ShapeKind kind) {
  // The toolkit hands a new shape to the server on its next turn.
  RunFor(50);
  XSync(Dpy(), False);
  const ::Window xid = XWindowOf(window);
  int count = 0;
  int ordering = 0;
  XRectangle* rects =
      XShapeGetRectangles(Dpy(), xid, kind == ShapeKind::Bounding ? ShapeBounding : ShapeInput, &count, &ordering);
  std::vector<TRect> result;
  for (int i = 0; i < count; ++i) {
    result.push_back({rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
  }
  if (rects) XFree(rects);
  return result;
}

std::vector<bool> CoveredPixels(const std::vector<TRect>& rects, int32_t width, int32_t height) {
  // The vector is row-major with index y * width + x, so in a 40-wide area the pixel (10, 5) is
  // index 210. Each rect is clipped to the area first, so parts outside it are ignored.
  std::vector<bool> covered(size_t(width) * size_t(height), false);
  for (const TRect& r : rects) {
    const TRect c = IntersectRect(r, {0, 0, width, height});
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
      for (int32_t x = c.Left; x < c.Right; ++x) covered[size_t(y) * size_t(width) + size_t(x)] = true;
    }
  }
  return covered;
}

TColor32 ScreenPixel(int x, int y) {
  XSync(Dpy(), False);
  XImage* image = XGetImage(Dpy(), DefaultRootWindow(Dpy()), x, y, 1, 1, AllPlanes, ZPixmap);
  // The top byte is masked off, leaving 0x00RRGGBB; WaitForPixel masks the expected colour the
  // same way, so the expected colour's alpha is never compared.
  const TColor32 pixel = TColor32(XGetPixel(image, 0, 0)) & 0x00FFFFFFu;
  XDestroyImage(image);
  return pixel;
}

bool WaitForPixel(int x, int y, TColor32 rgb, int timeoutMs) {
  return RunUntil([&] { return ScreenPixel(x, y) == (rgb & 0x00FFFFFFu); }, timeoutMs);
}

std::vector<unsigned long> StackBottomToTop() {
  XSync(Dpy(), False);
  ::Window root, parent;
  ::Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(Dpy(), DefaultRootWindow(Dpy()), &root, &parent, &children, &count);
  // XQueryTree lists the root's children from the bottom of the stack to its top.
  std::vector<unsigned long> stack(children, children + count);
  if (children) XFree(children);
  return stack;
}

void ServerPosition(Gtk::Window& window, int& x, int& y) {
  XSync(Dpy(), False);
  ::Window child;
  // The window's origin (0, 0) is translated into root coordinates.
  XTranslateCoordinates(Dpy(), XWindowOf(window), DefaultRootWindow(Dpy()), 0, 0, &x, &y, &child);
}

void ServerSize(Gtk::Window& window, int& width, int& height) {
  XSync(Dpy(), False);
  XWindowAttributes attributes;
  XGetWindowAttributes(Dpy(), XWindowOf(window), &attributes);
  width = attributes.width;
  height = attributes.height;
}

}  // namespace hk::test
