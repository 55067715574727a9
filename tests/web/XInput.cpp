/*
 * Sends synthetic pointer and key events through the X server's XTest extension on GTK's default
 * display, which must be an X11 one. Each function flushes so the server receives its events at
 * once.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace hk::test {
namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

}  // namespace

void MovePointerTo(int rootX, int rootY) {
  // Screen -1 means the current screen, and the coordinates are absolute positions on the root
  // window.
  XTestFakeMotionEvent(XDisplay(), -1, rootX, rootY, CurrentTime);
  XFlush(XDisplay());
}

void ClickAt(int rootX, int rootY) {
  MovePointerTo(rootX, rootY);
  // Button 1 is pressed and released at the position the pointer was just moved to.
  XTestFakeButtonEvent(XDisplay(), 1, True, CurrentTime);
  XTestFakeButtonEvent(XDisplay(), 1, False, CurrentTime);
  XFlush(XDisplay());
}

void PressKey(unsigned keysym) {
  // The keysym is mapped to a keycode in the current keyboard map before the press and release.
  const KeyCode code = XKeysymToKeycode(XDisplay(), keysym);
  XTestFakeKeyEvent(XDisplay(), code, True, CurrentTime);
  XTestFakeKeyEvent(XDisplay(), code, False, CurrentTime);
  XFlush(XDisplay());
}

}  // namespace hk::test
