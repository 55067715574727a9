#pragma once

#include <gtkmm/widget.h>

#include "TBitmapSurface.h"

namespace hk {

// The one place where a skinned widget meets the window system: connects the widget's
// drawing, size, mouse and crossing signals once and hands them to its surface. Events that
// arrive from child windows are left to those children. Its connections go with it (it is
// trackable), so that it must be destroyed before the surface it feeds.
class TSurfaceEvents : public sigc::trackable {
 public:
  TSurfaceEvents(Gtk::Widget& widget, TBitmapSurface& surface);
  TSurfaceEvents(const TSurfaceEvents&) = delete;
  TSurfaceEvents& operator=(const TSurfaceEvents&) = delete;

  // An image the widget's window reads directly (shared memory on X), for the back buffer;
  // none before the widget has a window.
  Cairo::RefPtr<Cairo::Surface> CreateBufferImage(int32_t width, int32_t height);

 private:
  bool Draw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool Button(GdkEventButton* event);
  bool Motion(GdkEventMotion* event);
  bool Crossing(GdkEventCrossing* event);
  bool Configure(GdkEventConfigure* event);
  void Allocate(Gtk::Allocation& allocation);
  void Realize();
  bool FromOwnWindow(GdkWindow* window) const;

  Gtk::Widget& widget_;
  TBitmapSurface& surface_;
  bool loaded_ = false;
};

}  // namespace hk
