/*
 * Tests TBitmapSurface through HarnessSurface, which counts repaints and resizes without a real
 * window. The tests cover change notification and bracketing, scale clamping, and where each scale
 * mode places the bitmap, with its cached fixed-point transform. They also cover back-buffer
 * sizing, when painting renders again, what the default stages draw, auto-size, and mouse capture
 * and click rules. PaintOnto renders into a Cairo RGB24 image of the surface's size, and
 * ImagePixel reads pixels back with the top byte masked off.
 */
#include "TBitmapSurface.h"

#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include "Pictures.h"
#include "SurfaceHarness.h"

namespace hk {
namespace {

using test::HarnessSurface;

constexpr TColor32 kPicture = Color32(250, 10, 20);

// Paints the surface onto a W x H image the way a window would and returns the image.
Cairo::RefPtr<Cairo::ImageSurface> PaintOnto(TBitmapSurface& s) {
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, s.Width(), s.Height());
  s.PaintWindow(Cairo::Context::create(image));
  // The flush makes Cairo finish its drawing before get_data is read.
  image->flush();
  return image;
}

TColor32 ImagePixel(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  // Rows are found through the stride, which may be wider than the width times four.
  const auto* row = reinterpret_cast<const uint32_t*>(image->get_data() + y * image->get_stride());
  return row[x] & 0x00FFFFFFu;
}

TEST(TBitmapSurface, ScaleIsClampedAndAnUnchangedValueRaisesNothing) {
  HarnessSurface s;
  int changes = 0;
  s.OnChange = [&](TBitmapSurface&) { ++changes; };
  // Zero and negative scales clamp to 0.001, so after the first clamp, setting -3 or 0.001 changes
  // nothing and raises no change.
  s.SetScale(0.0f);
  EXPECT_EQ(s.Scale(), 0.001f);
  EXPECT_EQ(changes, 1);
  s.SetScale(-3.0f);
  s.SetScale(0.001f);
  EXPECT_EQ(changes, 1);
  s.SetScale(2.5f);
  EXPECT_EQ(s.Scale(), 2.5f);
  EXPECT_EQ(changes, 2);
}

TEST(TBitmapSurface, ChangesInsideABracketRaiseNothing) {
  HarnessSurface s;
  int changes = 0;
  s.OnChange = [&](TBitmapSurface&) { ++changes; };
  s.BeginChanges();
  s.SetScaleMode(TScaleMode::smStretch);
  s.SetOffsetHorz(3.0f);
  s.EndChanges();
  // Changes inside the bracket raise nothing, and closing it does not report them afterwards.
  EXPECT_EQ(changes, 0);
  s.SetScaleMode(TScaleMode::smStretch);  // unchanged
  s.SetOffsetVert(0.0f);                  // unchanged
  EXPECT_EQ(changes, 0);
  s.SetScaleMode(TScaleMode::smResize);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.repaints, 0);  // a change alone does not repaint
}

TEST(TBitmapSurface, PlacementFollowsTheScaleMode) {
  struct Case {
    TScaleMode mode;
    float scale;
    int32_t bw, bh, w, h;
    TRect expected;
  } cases[] = {
      {TScaleMode::smResize, 1.0f, 100, 50, 300, 300, {0, 0, 300, 150}},
      {TScaleMode::smResize, 1.0f, 100, 50, 100, 300, {0, 0, 100, 50}},
      {TScaleMode::smStretch, 1.0f, 10, 20, 300, 70, {0, 0, 300, 70}},
      {TScaleMode::smNormal, 1.0f, 10, 20, 300, 70, {0, 0, 10, 20}},
      {TScaleMode::smScale, 2.5f, 10, 3, 300, 70, {0, 0, 25, 8}},   // 7.5 rounds to even
      {TScaleMode::smScale, 0.5f, 5, 7, 300, 70, {0, 0, 2, 4}},     // 2.5 and 3.5 to even
      {TScaleMode::smStretch, 1.0f, 10, 20, 0, 70, {0, 0, 0, 0}},   // no width: no size
      {TScaleMode::smNormal, 1.0f, 0, 0, 300, 70, {0, 0, 0, 0}},    // empty bitmap
  };
  // In smResize, 100 x 50 scales by 3 to fit 300 x 300 but stays at 100 x 50 in 100 x 300. In
  // smScale sizes round half to even: 10 x 3 at 2.5 gives 25 x 7.5, which becomes 8, and 5 x 7 at
  // 0.5 gives 2.5 and 3.5, which become 2 and 4.
  for (const Case& c : cases) {
    HarnessSurface s;
    s.SetScaleMode(c.mode);
    s.SetScale(c.scale);
    test::Fill(s.Bitmap(), c.bw, c.bh, kPicture);
    s.SetBounds(0, 0, c.w, c.h);
    s.UpdatePlacement();
    EXPECT_EQ(s.PlacementRect(), c.expected) << int(c.mode) << " " << c.w << "x" << c.h;
  }
}

TEST(TBitmapSurface, PlacementTransformIsFixedPointAndCached) {
  HarnessSurface s;
  test::Fill(s.Bitmap(), 100, 50, kPicture);
  s.SetScaleMode(TScaleMode::smResize);
  s.SetBounds(0, 0, 300, 300);
  s.UpdatePlacement();
  // A factor of 3 is stored as 3 * 0x10000 in 16.16 fixed point. The last two fields hold 0x5555,
  // which is 65536 / 3 rounded down.
  EXPECT_EQ(s.PlacementTransform(), (TPlacementTransform{3 * 0x10000, 3 * 0x10000, 0, 0, 0x5555, 0x5555}));
  EXPECT_TRUE(s.PlacementValid());
  s.SetOffsetHorz(5.0f);  // every setter invalidates the placement
  EXPECT_FALSE(s.PlacementValid());

  HarnessSurface empty;
  empty.SetBounds(0, 0, 30, 30);
  empty.UpdatePlacement();
  // With no bitmap the transform and the rectangle stay zeroed.
  EXPECT_EQ(empty.PlacementTransform(), TPlacementTransform{});
  EXPECT_EQ(empty.PlacementRect(), TRect{});
}

TEST(TBitmapSurface, BackBufferKeepsFortyPixelsOfSlack) {
  HarnessSurface s;
  struct Step {
    int32_t w, h, bw, bh;
  } steps[] = {{100, 100, 140, 140}, {120, 130, 140, 140}, {150, 100, 190, 140}, {99, 99, 99, 99}};
  for (const Step& step : steps) {
    s.SetBounds(0, 0, step.w, step.h);
    PaintOnto(s);
    EXPECT_EQ(s.BackBuffer().Width(), step.bw) << step.w << "x" << step.h;
    EXPECT_EQ(s.BackBuffer().Height(), step.bh) << step.w << "x" << step.h;
  }
  // A negative BufferOversize makes the buffer match the window exactly.
  s.BufferOversize = -1;
  s.SetBounds(0, 0, 120, 101);
  PaintOnto(s);
  EXPECT_EQ(s.BackBuffer().Width(), 120);
  EXPECT_EQ(s.BackBuffer().Height(), 101);
}

TEST(TBitmapSurface, AValidBufferIsCopiedWithoutRendering) {
  HarnessSurface s;
  int renders = 0;
  // One custom stage is added, and its handler expects stage number 5. The renders count shows
  // when the buffer is redrawn, while the overlay runs on every paint.
  TPaintStage& stage = s.PaintStages().Add();
  stage.Stage = PST_CUSTOM;
  s.OnPaintStage = [&](TBitmapSurface&, TBitmap32&, uint32_t number) {
    EXPECT_EQ(number, 5u);
    ++renders;
  };
  int overlays = 0;
  s.OnGDIOverlay = [&](TBitmapSurface&) { ++overlays; };
  s.SetBounds(0, 0, 20, 10);
  PaintOnto(s);
  PaintOnto(s);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(overlays, 2);  // the overlay comes with every paint
  EXPECT_TRUE(s.BufferValid());
  s.Invalidate();
  PaintOnto(s);
  EXPECT_EQ(renders, 2);
  s.SetBounds(0, 0, 20, 10);  // SetBounds makes the buffer stale even at the same size
  PaintOnto(s);
  EXPECT_EQ(renders, 3);
  // Lock counts back at zero show each paint released the locks it took on both bitmaps.
  EXPECT_EQ(s.BackBuffer().LockCount(), 0);
  EXPECT_EQ(s.Bitmap().LockCount(), 0);
}

TEST(TBitmapSurface, RunTimeStagesClearTheBackgroundAndDrawTheBitmap) {
  HarnessSurface s;
  test::Fill(s.Bitmap(), 4, 3, kPicture);
  s.SetBounds(0, 0, 10, 6);
  auto image = PaintOnto(s);
  // The surface colour is converted to TColor32 and stripped of alpha so it compares with the
  // RGB24 image.
  const TColor32 background = ColorToColor32(s.color) & 0x00FFFFFFu;
  EXPECT_EQ(ImagePixel(image, 0, 0), kPicture & 0x00FFFFFFu);
  EXPECT_EQ(ImagePixel(image, 3, 2), kPicture & 0x00FFFFFFu);
  // The 4 x 3 bitmap sits at the top-left, so pixels to its right or below it show the cleared
  // background.
  EXPECT_EQ(ImagePixel(image, 4, 0), background);
  EXPECT_EQ(ImagePixel(image, 0, 3), background);
  EXPECT_EQ(ImagePixel(image, 9, 5), background);
  // The design-time focus rectangles do not run: no inverted pixels on the outline.
  EXPECT_EQ(ImagePixel(image, 9, 0), background);

  // A blended bitmap gets the whole buffer cleared under it.
  s.Bitmap().DrawMode = TDrawMode::dmBlend;
  // The top-left pixel becomes fully transparent, so in dmBlend it shows the background the buffer
  // was cleared to.
  s.Bitmap().FillRectS({0, 0, 1, 1}, SetAlpha(kPicture, 0));
  s.Invalidate();
  image = PaintOnto(s);
  EXPECT_EQ(ImagePixel(image, 0, 0), background);
  EXPECT_EQ(ImagePixel(image, 1, 0), kPicture & 0x00FFFFFFu);
}

TEST(TBitmapSurface, AutoSizeFollowsTheBitmapTimesTheScale) {
  HarnessSurface s;
  s.SetScaleMode(TScaleMode::smScale);
  // At scale 2 with AutoSize on, assigning a 30 x 20 bitmap sizes the surface to 60 x 40 and
  // raises OnBitmapResize once.
  s.SetScale(2.0f);
  s.SetAutoSize(true);
  TBitmap32 picture;
  test::Fill(picture, 30, 20, kPicture);
  int bitmapResizes = 0;
  s.OnBitmapResize = [&](TBitmapSurface&) { ++bitmapResizes; };
  s.SetBitmap(picture);
  EXPECT_EQ(s.Width(), 60);
  EXPECT_EQ(s.Height(), 40);
  EXPECT_EQ(bitmapResizes, 1);
  EXPECT_GE(s.repaints, 1);  // a bitmap resize repaints

  // CanAutoSize leaves alone what the alignment fixes.
  s.Align = TAlign::alTop;
  // alTop fixes the width, so CanAutoSize hands back the asked width 7 and replaces only the
  // height, with 40.
  int32_t w = 7;
  int32_t h = 9;
  EXPECT_TRUE(s.CanAutoSize(w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 40);
}

TEST(TBitmapSurface, MouseEventsTakeTheCaptureAndClickOnlyInside) {
  HarnessSurface s;
  // Any button takes the capture and its release drops it. Only the left button sets
  // LeftButtonHeld, and a left release inside 0 to 49 by 0 to 19 raises OnClick before OnMouseUp.
  s.SetBounds(0, 0, 50, 20);
  std::vector<std::string> seen;
  s.OnMouseDown = [&](TBitmapSurface&, TMouseButton b, TShiftState shift, int32_t x, int32_t y, TCustomLayer* l) {
    seen.push_back("down " + std::to_string(int(b)) + " " + std::to_string(shift) + " " + std::to_string(x) + "," +
                   std::to_string(y) + (l ? " layer" : ""));
  };
  s.OnMouseUp = [&](TBitmapSurface&, TMouseButton b, TShiftState, int32_t x, int32_t, TCustomLayer*) {
    seen.push_back("up " + std::to_string(int(b)) + " " + std::to_string(x));
  };
  s.OnClick = [&](TBitmapSurface&) { seen.push_back("click"); };

  s.HandleMouseDown(TMouseButton::mbRight, ssRight, 3, 4);
  EXPECT_TRUE(s.MouseCapture());
  EXPECT_FALSE(s.LeftButtonHeld());
  s.HandleMouseUp(TMouseButton::mbRight, 0, 3, 4);
  EXPECT_FALSE(s.MouseCapture());

  s.HandleMouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
  EXPECT_TRUE(s.LeftButtonHeld());
  s.HandleMouseUp(TMouseButton::mbLeft, 0, 49, 19);  // inside: click, then the release
  s.HandleMouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
  // x 50 equals the width, so this release is outside and raises no click.
  s.HandleMouseUp(TMouseButton::mbLeft, 0, 50, 5);  // outside: no click
  // The button appears as its int value (right 1, left 0) and the shift state as its number (16
  // and 8 here). No layer is reported.
  const std::vector<std::string> expected = {"down 1 16 3,4", "up 1 3",  "down 0 8 1,1", "click",
                                             "up 0 49",       "down 0 8 1,1", "up 0 50"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace hk
