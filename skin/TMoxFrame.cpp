/*
 * Clips the frame's painting and its input to the shape region and stretches unsliced pictures to
 * the frame.
 */
#include "TMoxFrame.h"

#include <gdkmm/general.h>

namespace hk {

TMoxFrame::TMoxFrame() { set_name("MoxFrame"); }

void TMoxFrame::PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc) {
  // Without a shape the frame paints unclipped.
  if (!clip_) {
    TZFrame::PaintWindow(dc);
    return;
  }
  // Save and restore keep the clip to this paint only.
  dc->save();
  Gdk::Cairo::add_region_to_path(dc, clip_);
  dc->clip();
  TZFrame::PaintWindow(dc);
  dc->restore();
}

void TMoxFrame::Resize() {
  TZFrame::Resize();
  // TZFrame's Resize runs first, then the rebuild.
  SizeReaction();
}

void TMoxFrame::RebuildUnsliced(TBitmap32& surface, const TBitmap32& picture) {
  surface.SetSize(Width(), Height());
  surface.Draw(ClientRect(), picture.BoundsRect(), picture);
}

void TMoxFrame::GiveShape(const TRegion* region) {
  // A null region clears clip_, which ends clipping in PaintWindow and removes the input shape.
  clip_ = region ? region->ToCairo() : Cairo::RefPtr<Cairo::Region>();
  input_shape_combine_region(clip_);
  queue_draw();
}

}  // namespace hk
