/*
 * Checks that TBGForm's ShowBackground maps a 1280 x 1024 window filled with the given colour,
 * stacks it below an already shown form, and ignores a second call while showing.
 */
#include "TBGForm.h"

#include <gtest/gtest.h>

#include "TZForm.h"
#include "XServer.h"

namespace hk {
namespace {

using TBGFormGui = test::GuiTest;

TEST_F(TBGFormGui, ShowsOnceBehindEverythingInTheFirstColour) {
  TZForm front;
  front.SetBounds(50, 50, 40, 40);
  test::ShowAndWait(front);
  TBGForm background;
  EXPECT_FALSE(background.get_visible());
  background.ShowBackground(0x00804020);  // red 0x20, green 0x40, blue 0x80
  test::RunUntil([&] { return background.get_mapped(); });
  EXPECT_TRUE(test::WaitForPixel(640, 900, Color32(0x20, 0x40, 0x80)));
  int w, h;
  test::ServerSize(background, w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  const auto stack = test::StackBottomToTop();
  // The stack runs from bottom to top, so the background must come before the front form.
  const auto bg = std::find(stack.begin(), stack.end(), test::XWindowOf(background));
  const auto fr = std::find(stack.begin(), stack.end(), test::XWindowOf(front));
  ASSERT_NE(bg, stack.end());
  EXPECT_LT(bg, fr);

  background.ShowBackground(0x000000FF);  // already showing: the colour stays
  EXPECT_EQ(background.Color(), 0x00804020);
  test::RunFor(50);
  // The screen read carries no alpha, so the expected colour is masked to its low 24 bits.
  EXPECT_EQ(test::ScreenPixel(640, 900), Color32(0x20, 0x40, 0x80) & 0xFFFFFF);
}

}  // namespace
}  // namespace hk
