/*
 * Sends synthetic pointer and key input to the X server behind GDK's default display, which must
 * therefore be X11. After each action it waits for the server and lets GTK handle the events that
 * action caused.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "GtkTest.h"

namespace hk::test {
namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Waits until the server has taken what was sent; the events it caused then have arrived.
void Deliver() {
  XSync(XDisplay(), False);
  RunPending();
}

}  // namespace

void MovePointerTo(int rootX, int rootY) {
  // Screen -1 targets the screen the pointer is currently on.
  XTestFakeMotionEvent(XDisplay(), -1, rootX, rootY, CurrentTime);
  Deliver();
}

void PressButton(unsigned button) {
  XTestFakeButtonEvent(XDisplay(), button, True, CurrentTime);
  Deliver();
}

void ReleaseButton(unsigned button) {
  XTestFakeButtonEvent(XDisplay(), button, False, CurrentTime);
  Deliver();
}

void ClickAt(int rootX, int rootY, unsigned button) {
  MovePointerTo(rootX, rootY);
  PressButton(button);
  ReleaseButton(button);
}

void PressKey(unsigned keysym) {
  // The keysym is mapped to a keycode of the current keyboard map. Both the press and the release
  // go out before a single Deliver.
  const KeyCode code = XKeysymToKeycode(XDisplay(), keysym);
  XTestFakeKeyEvent(XDisplay(), code, True, CurrentTime);
  XTestFakeKeyEvent(XDisplay(), code, False, CurrentTime);
  Deliver();
}

}  // namespace hk::test
