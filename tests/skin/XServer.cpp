#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtkmm/main.h>

#include <chrono>
#include <optional>
#include <thread>

namespace hk::test {
namespace {

Display* Dpy() { return gdk_x11_get_default_xdisplay(); }

void Flush() {
  XSync(Dpy(), False);
  Pump(30);
}

}  // namespace

void StartGtk() {
  static bool started = false;
  if (started) return;
  started = true;
  gdk_set_allowed_backends("x11");
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

void ShowAndWait(Gtk::Window& window) {
  bool drawn = false;
  auto connection = window.signal_draw().connect(
      [&drawn](const Cairo::RefPtr<Cairo::Context>&) {
        drawn = true;
        return false;
      },
      true);
  window.show();
  PumpUntil([&] { return window.get_mapped(); });
  // A window shaped to nothing is never drawn.
  PumpUntil([&] { return drawn; }, 500);
  connection.disconnect();
  XSync(Dpy(), False);
  Pump(20);
}

unsigned long XWindowOf(Gtk::Window& window) { return gdk_x11_window_get_xid(window.get_window()->gobj()); }

std::vector<TRect> ServerShape(Gtk::Window& window, ShapeKind kind) {
  // The toolkit hands a new shape to the server on its next turn.
  Pump(50);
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
  const TColor32 pixel = TColor32(XGetPixel(image, 0, 0)) & 0x00FFFFFFu;
  XDestroyImage(image);
  return pixel;
}

bool WaitForPixel(int x, int y, TColor32 rgb, int timeoutMs) {
  return PumpUntil([&] { return ScreenPixel(x, y) == (rgb & 0x00FFFFFFu); }, timeoutMs);
}

void MovePointer(int x, int y) {
  XTestFakeMotionEvent(Dpy(), -1, x, y, CurrentTime);
  Flush();
}

void PressButton(unsigned button) {
  XTestFakeButtonEvent(Dpy(), button, True, CurrentTime);
  Flush();
}

void ReleaseButton(unsigned button) {
  XTestFakeButtonEvent(Dpy(), button, False, CurrentTime);
  Flush();
}

void Click(int x, int y, unsigned button) {
  MovePointer(x, y);
  PressButton(button);
  ReleaseButton(button);
}

std::vector<unsigned long> StackBottomToTop() {
  XSync(Dpy(), False);
  ::Window root, parent;
  ::Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(Dpy(), DefaultRootWindow(Dpy()), &root, &parent, &children, &count);
  std::vector<unsigned long> stack(children, children + count);
  if (children) XFree(children);
  return stack;
}

void ServerPosition(Gtk::Window& window, int& x, int& y) {
  XSync(Dpy(), False);
  ::Window child;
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
