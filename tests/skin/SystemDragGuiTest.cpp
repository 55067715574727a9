/*
 * Checks on an X server that SystemMove and SystemSize, called from a left-button OnMouseDown, let
 * pointer motion move and then resize a TZForm. Drag presses, moves and releases through the test
 * helpers. The test then polls the server's position and size and the form's own bounds until both
 * reach the dragged values.
 */
#include "SystemDrag.h"

#include <gtest/gtest.h>

#include "TZForm.h"
#include "XServer.h"

namespace hk {
namespace {

using SystemDragGui = test::GuiTest;

// Presses at (x, y), drags by (dx, dy) in small steps and lets go.
void Drag(int x, int y, int dx, int dy) {
  test::MovePointerTo(x, y);
  test::PressButton(1);
  // Each step is computed from the start point, so the fifth step lands exactly on (x + dx, y +
  // dy).
  for (int i = 1; i <= 5; ++i) test::MovePointerTo(x + dx * i / 5, y + dy * i / 5);
  test::ReleaseButton(1);
  // This gives the event loop time to deliver the release before the caller checks.
  test::RunFor(50);
}

TEST_F(SystemDragGui, MoveAndSizeFollowThePointerWithoutAWindowManager) {
  TZForm form;
  form.SetBounds(100, 100, 100, 60);
  int ups = 0;
  bool sizing = false;
  form.OnMouseDown = [&](TBitmapSurface&, TMouseButton button, TShiftState, int32_t, int32_t, TCustomLayer*) {
    if (button != TMouseButton::mbLeft) return;
    if (sizing) {
      SystemSize(form);
    } else {
      SystemMove(form);
    }
  };
  form.OnMouseUp = [&](TBitmapSurface&, TMouseButton, TShiftState, int32_t, int32_t, TCustomLayer*) { ++ups; };
  test::ShowAndWait(form);

  // The press at (120, 120) lies inside the form at (100, 100), so a drag by (50, 30) should move
  // it to (150, 130).
  Drag(120, 120, 50, 30);
  int x, y;
  EXPECT_TRUE(test::RunUntil([&] {
    test::ServerPosition(form, x, y);
    return x == 150 && y == 130;
  })) << x << "," << y;
  EXPECT_EQ(ups, 0);  // the release that ends the move reaches no handler
  EXPECT_FALSE(form.LeftButtonHeld());
  EXPECT_TRUE(test::RunUntil([&] { return form.Left() == 150 && form.Top() == 130; }));

  sizing = true;
  // The moved form spans 150 to 250 by 130 to 190, so (240, 180) is near its bottom-right corner.
  // A drag by (30, 20) should grow it from 100 x 60 to 130 x 80.
  Drag(240, 180, 30, 20);
  int w, h;
  EXPECT_TRUE(test::RunUntil([&] {
    test::ServerSize(form, w, h);
    return w == 130 && h == 80;
  })) << w << "x" << h;
  EXPECT_TRUE(test::RunUntil([&] { return form.Width() == 130 && form.Height() == 80; }));
}

}  // namespace
}  // namespace hk
