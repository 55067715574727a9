/*
 * Checks on the X server that TZOrderer stacks controls by numbers given as text: lower numbers go
 * behind, and among equal numbers the one added later goes in front. Top-level forms are checked
 * through the root window's stacking, and sibling frames through the colours on the screen and
 * which frame a click reaches.
 */
#include "TZOrderer.h"

#include <gtest/gtest.h>

#include "TZForm.h"
#include "TZFrame.h"
#include "XServer.h"

namespace hk {
namespace {

using TZOrdererGui = test::GuiTest;

TEST_F(TZOrdererGui, TopLevelWindowsStackAsTheNumbersSay) {
  TZForm a, b, c;
  int x = 100;
  for (TZForm* f : {&a, &b, &c}) {
    f->SetBounds(x, 600, 80, 80);
    x += 20;
    test::ShowAndWait(*f);
  }
  TZOrderer orderer;
  // Numbers 5, 1, 5 for a, b, c give b at the bottom, then a, then c on top.
  orderer.AddControl(a, "5");
  orderer.AddControl(b, "1");
  orderer.AddControl(c, "5");
  orderer.ApplyOrder();
  test::RunFor(20);

  std::vector<unsigned long> ours;
  // Only the three test windows are kept from the root's full list, in the server's order, so any
  // other windows on the screen do not matter.
  for (unsigned long w : test::StackBottomToTop()) {
    for (TZForm* f : {&a, &b, &c}) {
      if (w == test::XWindowOf(*f)) ours.push_back(w);
    }
  }
  EXPECT_EQ(ours, (std::vector<unsigned long>{test::XWindowOf(b), test::XWindowOf(a), test::XWindowOf(c)}));

  orderer.ClearList();
  EXPECT_TRUE(orderer.Items().empty());
  // A number with trailing text is rejected with invalid_argument, and nothing is added to the
  // list.
  EXPECT_THROW(orderer.AddControl(a, "5x"), std::invalid_argument);
  EXPECT_TRUE(orderer.Items().empty());
}

TEST_F(TZOrdererGui, ChildControlsStackAmongTheirSiblings) {
  TZForm form;
  form.SetBounds(400, 600, 100, 60);
  TZFrame a, b, c;
  const TColor colors[] = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red, green, blue
  TZFrame* frames[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    // The frames sit at x 0, 10 and 20, each 40 wide: x 20 to 40 lies under all three, while x 10
    // to 20 lies under A and B only.
    form.Put(*frames[i], 10 * i, 0);
    frames[i]->SetBounds(10 * i, 0, 40, 40);
    frames[i]->SetColor(colors[i]);
  }
  std::vector<std::string> presses;
  for (int i = 0; i < 3; ++i) {
    frames[i]->OnMouseDown = [&presses, i](TBitmapSurface&, TMouseButton, TShiftState, int32_t, int32_t, TCustomLayer*) {
      presses.push_back(std::string(1, char('A' + i)));
    };
  }
  test::ShowAndWait(form);
  TZOrderer orderer;
  orderer.AddControl(a, "5");
  orderer.AddControl(b, "1");
  orderer.AddControl(c, "5");
  orderer.ApplyOrder();
  // Where all three overlap C is in front; where only A and B overlap, A is.
  EXPECT_TRUE(test::WaitForPixel(400 + 25, 600 + 20, Color32(0, 0, 255)));
  // At x 15 C is absent, so A (red) is in front of B.
  EXPECT_TRUE(test::WaitForPixel(400 + 15, 600 + 20, Color32(255, 0, 0)));
  test::ClickAt(400 + 25, 600 + 20);
  test::ClickAt(400 + 15, 600 + 20);
  // Each click reaches the topmost frame at that point: C at 25 and A at 15.
  EXPECT_EQ(presses, (std::vector<std::string>{"C", "A"}));
}

}  // namespace
}  // namespace hk
