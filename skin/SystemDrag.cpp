/*
 * Starts the window system's interactive move, or its resize from the bottom-right corner, of the
 * realized toplevel window that holds a widget. Each entry point first finds that window and does
 * nothing without one. It then takes the mouse back from a TBitmapSurface widget, reads the
 * button, root position and timestamp of the press being handled, and hands them to the window.
 */
#include "SystemDrag.h"

#include <gdkmm/seat.h>
#include <gtkmm/window.h>

#include <memory>

#include "TBitmapSurface.h"

namespace hk {
namespace {

// The defaults used when no button press is current: button 1 and the current time, with the root
// position later replaced by the pointer's.
struct DragStart {
  int button = 1;
  int rootX = 0;
  int rootY = 0;
  guint32 time = GDK_CURRENT_TIME;
};

DragStart CurrentPress(Gtk::Widget& widget) {
  DragStart start;
  // gtk_get_current_event returns a copy that the caller frees, and the deleter frees it on both
  // return paths.
  std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gtk_get_current_event(), &gdk_event_free);
  if (event && event->type == GDK_BUTTON_PRESS) {
    start.button = int(event->button.button);
    start.rootX = int(event->button.x_root);
    start.rootY = int(event->button.y_root);
    start.time = event->button.time;
    return start;
  }
  // No press is being handled, so only the position is filled in, from the default seat's pointer.
  if (auto seat = widget.get_display()->get_default_seat()) {
    if (auto pointer = seat->get_pointer()) pointer->get_position(start.rootX, start.rootY);
  }
  return start;
}

Gtk::Window* TopWindow(Gtk::Widget& widget) {
  // Null unless the top ancestor is a toplevel Gtk::Window that already has its window system
  // resources.
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  return window && window->get_is_toplevel() && window->get_realized() ? window : nullptr;
}

void ReleaseCapture(Gtk::Widget& widget) {
  if (auto* surface = dynamic_cast<TBitmapSurface*>(&widget)) surface->ReleaseCapture();
}

}  // namespace

void SystemMove(Gtk::Widget& widget) {
  Gtk::Window* window = TopWindow(widget);
  if (!window) return;
  // This clears the surface's held-left flag, so the drag's button release cannot reach
  // HandleMouseUp as a click.
  ReleaseCapture(widget);
  const DragStart start = CurrentPress(widget);
  window->begin_move_drag(start.button, start.rootX, start.rootY, start.time);
}

void SystemSize(Gtk::Widget& widget) {
  Gtk::Window* window = TopWindow(widget);
  if (!window) return;
  ReleaseCapture(widget);
  const DragStart start = CurrentPress(widget);
  window->begin_resize_drag(Gdk::WINDOW_EDGE_SOUTH_EAST, start.button, start.rootX, start.rootY, start.time);
}

}  // namespace hk
