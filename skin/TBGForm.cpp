/*
 * A borderless, unfocusable, input-less toplevel that fills the monitor at (0, 0) with one colour
 * and sits below other windows.
 */
#include "TBGForm.h"

#include <gdkmm/monitor.h>

namespace hk {

TBGForm::TBGForm() {
  set_name("BGForm");
  set_title("BGForm");
  set_decorated(false);
  set_app_paintable(true);
  set_accept_focus(false);
  set_sensitive(false);
}

void TBGForm::ShowBackground(TColor color) {
  if (get_visible()) return;
  color_ = color;
  // Maximised; without a window manager to maximise it, it covers the monitor itself.
  Gdk::Rectangle area;
  get_display()->get_monitor_at_point(0, 0)->get_geometry(area);
  move(area.get_x(), area.get_y());
  resize(area.get_width(), area.get_height());
  maximize();
  show();
  // lower needs the Gdk window, which exists only once show has realized the widget.
  get_window()->lower();
}

bool TBGForm::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const TColor rgb = ColorToRGB(color_);
  // The low byte of the RGB value goes to red, the next byte to green and the third to blue.
  cr->set_source_rgb((rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
  cr->paint();
  return true;
}

}  // namespace hk
