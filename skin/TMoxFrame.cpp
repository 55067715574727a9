#include "TMoxFrame.h"

#include <gdkmm/general.h>

namespace hk {

TMoxFrame::TMoxFrame() { set_name("MoxFrame"); }

void TMoxFrame::PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc) {
  if (!Shape()) {
    TZFrame::PaintWindow(dc);
    return;
  }
  dc->save();
  Gdk::Cairo::add_region_to_path(dc, Shape());
  dc->clip();
  TZFrame::PaintWindow(dc);
  dc->restore();
}

void TMoxFrame::Resize() {
  TZFrame::Resize();
  SizeReaction();
}

void TMoxFrame::RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) {
  surface.SetSize(Width(), Height());
  surface.Draw(ClientRect(), picture.BoundsRect(), picture);
}

void TMoxFrame::GiveShape(const Cairo::RefPtr<Cairo::Region>& region) {
  input_shape_combine_region(region);
  queue_draw();
}

}  // namespace hk
