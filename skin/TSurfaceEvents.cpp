#include "TSurfaceEvents.h"

#include <cmath>
#include <optional>

namespace hk {
namespace {

std::optional<TMouseButton> ButtonOf(guint button) {
  switch (button) {
    case 1: return TMouseButton::mbLeft;
    case 2: return TMouseButton::mbMiddle;
    case 3: return TMouseButton::mbRight;
    default: return std::nullopt;
  }
}

TShiftState ShiftOf(guint state) {
  TShiftState shift = 0;
  if (state & GDK_SHIFT_MASK) shift |= ssShift;
  if (state & GDK_MOD1_MASK) shift |= ssAlt;
  if (state & GDK_CONTROL_MASK) shift |= ssCtrl;
  if (state & GDK_BUTTON1_MASK) shift |= ssLeft;
  if (state & GDK_BUTTON2_MASK) shift |= ssMiddle;
  if (state & GDK_BUTTON3_MASK) shift |= ssRight;
  return shift;
}

TShiftState ShiftOfButton(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbMiddle: return ssMiddle;
    case TMouseButton::mbRight: return ssRight;
  }
  return 0;
}

int32_t Pixel(double coordinate) { return int32_t(std::floor(coordinate)); }

}  // namespace

TSurfaceEvents::TSurfaceEvents(Gtk::Widget& widget, TBitmapSurface& surface) : widget_(widget), surface_(surface) {
  widget_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                     Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::STRUCTURE_MASK);
  // The surface paints before the container draws the children on top of it.
  widget_.signal_draw().connect(sigc::mem_fun(*this, &TSurfaceEvents::Draw), false);
  widget_.signal_button_press_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Button), false);
  widget_.signal_button_release_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Button), false);
  widget_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Motion), false);
  widget_.signal_enter_notify_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Crossing), false);
  widget_.signal_leave_notify_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Crossing), false);
  widget_.signal_configure_event().connect(sigc::mem_fun(*this, &TSurfaceEvents::Configure), false);
  widget_.signal_size_allocate().connect(sigc::mem_fun(*this, &TSurfaceEvents::Allocate));
  widget_.signal_realize().connect(sigc::mem_fun(*this, &TSurfaceEvents::Realize));
}

Cairo::RefPtr<Cairo::Surface> TSurfaceEvents::CreateBufferImage(int32_t width, int32_t height) {
  const Glib::RefPtr<Gdk::Window> window = widget_.get_window();
  if (!window) return {};
  return window->create_similar_image_surface(Cairo::FORMAT_RGB24, width, height, 1);
}

bool TSurfaceEvents::FromOwnWindow(GdkWindow* window) const {
  const auto own = widget_.get_window();
  return own && own->gobj() == window;
}

bool TSurfaceEvents::Draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The toolkit has asked the window system for this paint's double buffer and its clearing;
  // sent now, that is done there while the surface renders its back buffer.
  widget_.get_display()->flush();
  surface_.PaintWindow(cr);
  return false;
}

bool TSurfaceEvents::Button(GdkEventButton* event) {
  if (!FromOwnWindow(event->window)) return false;
  // Double and triple presses follow ordinary presses that were handled already.
  if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) return true;
  const auto button = ButtonOf(event->button);
  if (!button) return false;
  const int32_t x = Pixel(event->x);
  const int32_t y = Pixel(event->y);
  // The state is the one before the event: a press adds its button, a release takes it away.
  if (event->type == GDK_BUTTON_PRESS) {
    surface_.HandleMouseDown(*button, ShiftOf(event->state) | ShiftOfButton(*button), x, y);
  } else {
    surface_.HandleMouseUp(*button, ShiftOf(event->state) & ~ShiftOfButton(*button), x, y);
  }
  return true;
}

bool TSurfaceEvents::Motion(GdkEventMotion* event) {
  if (!FromOwnWindow(event->window)) return false;
  surface_.HandleMouseMove(ShiftOf(event->state), Pixel(event->x), Pixel(event->y));
  return true;
}

bool TSurfaceEvents::Crossing(GdkEventCrossing* event) {
  if (!FromOwnWindow(event->window)) return false;
  // Crossings made up by the toolkit's own grabs and sensitivity changes are no pointer movement.
  if (event->mode == GDK_CROSSING_GTK_GRAB || event->mode == GDK_CROSSING_GTK_UNGRAB ||
      event->mode == GDK_CROSSING_STATE_CHANGED) {
    return false;
  }
  if (event->type == GDK_ENTER_NOTIFY) {
    surface_.MouseEnter();
  } else {
    surface_.MouseLeave();
  }
  return false;
}

bool TSurfaceEvents::Configure(GdkEventConfigure* event) {
  surface_.Moved(event->x, event->y);
  return false;
}

void TSurfaceEvents::Allocate(Gtk::Allocation& allocation) {
  surface_.SizeAllocated(allocation.get_width(), allocation.get_height());
}

void TSurfaceEvents::Realize() {
  if (loaded_) return;
  loaded_ = true;
  surface_.Loaded();
}

}  // namespace hk
