#include "TMoxFrame.h"

#include <gtest/gtest.h>

#include "ElementSkin.h"
#include "KUtilities.h"
#include "Pictures.h"
#include "TZForm.h"
#include "TempFolder.h"
#include "XServer.h"

namespace hk {
namespace {

constexpr TColor32 kMagenta = Color32(255, 0, 255);
constexpr TColor32 kBlue = Color32(0, 0, 220);
constexpr TColor32 kYellow = Color32(255, 255, 0);
constexpr TColor32 kRed = Color32(200, 0, 0);

template <class Surface>
void RecordPresses(Surface& s, std::vector<std::string>& log, const std::string& name) {
  s.OnMouseDown = [&log, name](TBitmapSurface&, TMouseButton, TShiftState, int32_t x, int32_t y, TCustomLayer*) {
    log.push_back(name + " " + std::to_string(x) + "," + std::to_string(y));
  };
}

using TMoxFrameGui = test::PictureFolderGuiTest;

TEST_F(TMoxFrameGui, HolesShowAndPassOnWhatLiesBelowInsideTheWindow) {
  // 40 x 20 blue with a magenta hole at (10, 5, 20, 15).
  TBitmap32 b;
  test::Paint(b, 40, 20, [](int32_t x, int32_t y) { return x >= 10 && x < 20 && y >= 5 && y < 15 ? kMagenta : kBlue; });
  test::WriteBmp24(folder / "frame-holed.bmp", b);

  TZForm parent;
  parent.SetColor(0x0000FFFF);  // yellow
  parent.SetBounds(100, 100, 120, 80);
  // A plain frame lies under the left half of the skinned one; the right half lies on the parent.
  TZFrame under;
  under.SetColor(0x000000C8);  // red 200
  parent.Put(under, 10, 10);
  under.SetBounds(10, 10, 15, 40);
  TMoxFrame frame;
  parent.Put(frame, 10, 10);
  frame.SetBounds(10, 10, 40, 20);
  test::GiveElementSkin(frame, 0x00FF00FF, "frame-holed.bmp");
  std::vector<std::string> presses;
  RecordPresses(parent, presses, "parent");
  RecordPresses(under, presses, "under");
  RecordPresses(frame, presses, "frame");
  test::ShowAndWait(parent);

  const int x0 = 100 + 10;
  const int y0 = 100 + 10;
  EXPECT_TRUE(test::WaitForPixel(x0 + 2, y0 + 2, kBlue));
  EXPECT_TRUE(test::WaitForPixel(x0 + 12, y0 + 10, kRed));     // hole over the frame below
  EXPECT_TRUE(test::WaitForPixel(x0 + 18, y0 + 10, kYellow));  // hole over the parent
  test::ClickAt(x0 + 12, y0 + 10);
  test::ClickAt(x0 + 18, y0 + 10);
  test::ClickAt(x0 + 30, y0 + 10);
  EXPECT_EQ(presses, (std::vector<std::string>{"under 12,10", "parent 28,20", "frame 30,10"}));
}

TEST_F(TMoxFrameGui, AFrameStretchesItsPictureAndRoundsItsCornersByFour) {
  TBitmap32 b;
  test::Paint(b, 2, 1, [](int32_t x, int32_t) { return x == 0 ? kBlue : kRed; });
  test::WriteBmp24(folder / "frame-two.bmp", b);
  TZForm parent;
  parent.SetColor(0x0000FFFF);
  parent.SetBounds(300, 100, 100, 60);
  TMoxFrame frame;
  parent.Put(frame, 0, 0);
  frame.SetBounds(0, 0, 40, 30);
  frame.SetShapeKind(kShapeRoundRect);
  frame.SkinPicture().SetFileName("frame-two.bmp");
  test::ShowAndWait(parent);
  EXPECT_EQ(frame.Bitmap().Width(), 40);  // unsliced frames are always stretched to the window
  EXPECT_TRUE(test::WaitForPixel(300 + 5, 100 + 15, kBlue));
  EXPECT_TRUE(test::WaitForPixel(300 + 35, 100 + 15, kRed));
  EXPECT_TRUE(test::WaitForPixel(300, 100, kYellow));  // the rounded corner shows the parent
  EXPECT_TRUE(test::WaitForPixel(300 + 2, 100, kBlue));  // 4 x 4 corners cut one pixel there
  // The size reaction rebuilds the picture at the new size.
  frame.SetBounds(0, 0, 80, 30);
  EXPECT_EQ(frame.Bitmap().Width(), 80);
  EXPECT_TRUE(test::WaitForPixel(300 + 70, 100 + 15, kRed));
}

}  // namespace
}  // namespace hk
