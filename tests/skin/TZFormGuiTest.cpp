/*
 * Checks, on a real X server, when a TZForm or TZFrame renders its back buffer again and when it
 * only repaints the one it has, how a frame follows its parent's colour, and what back buffer
 * sizes a shown form gets as it is resized. Renders are counted by CountRenders and screen paints
 * by calls to OnGDIOverlay.
 */
#include "TZForm.h"

#include <gtest/gtest.h>

#include "Pictures.h"
#include "TZFrame.h"
#include "XServer.h"

namespace hk {
namespace {

constexpr TColor32 kPicture = Color32(10, 120, 240);

// Counts how often the surface rendered its back buffer, through a custom stage at the end.
void CountRenders(TBitmapSurface& s, int& renders) {
  s.PaintStages().Add().Stage = PST_CUSTOM;
  // The lambda holds renders by reference, so each count rises once per rendering for as long as
  // the surface paints.
  s.OnPaintStage = [&renders](TBitmapSurface&, TBitmap32&, uint32_t) { ++renders; };
}

using TZFormGui = test::GuiTest;

TEST_F(TZFormGui, RepaintsWithAValidBufferRenderNothing) {
  TZForm form;
  int renders = 0;
  int paints = 0;
  CountRenders(form, renders);
  form.OnGDIOverlay = [&](TBitmapSurface&) { ++paints; };
  test::Fill(form.Bitmap(), 30, 20, kPicture);
  form.SetColor(0x00008000);  // green 128
  form.SetBounds(500, 100, 60, 40);
  test::ShowAndWait(form);
  EXPECT_TRUE(test::WaitForPixel(510, 110, kPicture));
  EXPECT_TRUE(test::WaitForPixel(550, 130, Color32(0, 128, 0)));
  // Showing the form renders its buffer exactly once.
  EXPECT_EQ(renders, 1);

  const int before = paints;
  // Each queue_draw is awaited on its own, so the three requests cannot merge into one paint; with
  // before at 2, the waits end at paints 3, 4 and 5.
  for (int i = 0; i < 3; ++i) {
    form.queue_draw();
    test::RunUntil([&] { return paints > before + i; });
  }
  EXPECT_EQ(paints, before + 3);
  // Three screen paints still leave renders at 1: a valid buffer is shown as it is.
  EXPECT_EQ(renders, 1);

  // A new rendering at the same buffer size reaches the screen.
  test::Fill(form.Bitmap(), 30, 20, Color32(250, 200, 0));
  // Invalidate drops the buffer at an unchanged size, so the next paint renders it again and
  // renders reaches 2.
  form.Invalidate();
  EXPECT_TRUE(test::RunUntil([&] { return renders == 2; }));
  EXPECT_TRUE(test::WaitForPixel(510, 110, Color32(250, 200, 0)));
}

TEST_F(TZFormGui, AFrameRepaintsOnEveryChangeAFormLeavesItToTheCaller) {
  TZForm form;
  TZFrame frame;
  form.Put(frame, 5, 5);
  frame.SetBounds(5, 5, 20, 20);
  form.SetBounds(600, 100, 60, 40);
  int formRenders = 0;
  int frameRenders = 0;
  CountRenders(form, formRenders);
  CountRenders(frame, frameRenders);
  int formChanges = 0;
  form.OnChange = [&](TBitmapSurface&) { ++formChanges; };
  test::ShowAndWait(form);
  test::RunUntil([&] { return frameRenders == 1; });
  ASSERT_EQ(formRenders, 1);
  ASSERT_EQ(frameRenders, 1);

  form.SetScaleMode(TScaleMode::smStretch);
  frame.SetScaleMode(TScaleMode::smStretch);
  // The form's scale change raises OnChange once and keeps its buffer valid; only the frame drops
  // its buffer and renders again by itself.
  EXPECT_EQ(formChanges, 1);
  EXPECT_TRUE(form.BufferValid());
  EXPECT_FALSE(frame.BufferValid());
  EXPECT_TRUE(test::RunUntil([&] { return frameRenders == 2; }));
  test::RunFor(50);
  EXPECT_EQ(formRenders, 1);
  EXPECT_EQ(frame.Color(), clBtnFace);  // a frame takes its parent's colour
  form.SetColor(0x00123456);
  EXPECT_EQ(frame.Color(), 0x00123456);
}

TEST_F(TZFormGui, BackBufferSizesOfAShownForm) {
  TZForm form;
  form.SetBounds(700, 100, 100, 100);
  test::ShowAndWait(form);
  struct Step {
    int32_t w, h, bw, bh;
  } steps[] = {{100, 100, 140, 140}, {120, 130, 140, 140}, {150, 100, 190, 140}, {99, 99, 99, 99}};
  int paints = 0;
  form.OnGDIOverlay = [&](TBitmapSurface&) { ++paints; };
  for (const Step& step : steps) {
    form.SetBounds(700, 100, step.w, step.h);
    form.queue_draw();
    const int before = paints;
    EXPECT_TRUE(test::RunUntil([&] { return paints > before; }));
    EXPECT_EQ(form.BackBuffer().Width(), step.bw) << step.w << "x" << step.h;
    EXPECT_EQ(form.BackBuffer().Height(), step.bh) << step.w << "x" << step.h;
    int w, h;
    // Whatever the buffer's size, the server's window is exactly the bounds that were set.
    test::ServerSize(form, w, h);
    EXPECT_EQ(w, step.w);
    EXPECT_EQ(h, step.h);
  }
}

}  // namespace
}  // namespace hk
