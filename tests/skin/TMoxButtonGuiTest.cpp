#include "TMoxButton.h"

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
constexpr TColor32 kGreen = Color32(0, 180, 0);
constexpr TColor32 kBlue = Color32(0, 0, 220);
constexpr TColor32 kRed = Color32(200, 0, 0);
constexpr TColor32 kGrey = Color32(128, 128, 128);

// A button on a form at (100, 300); the button's top-left corner at (20, 20) of the form.
class TMoxButtonGui : public test::PictureFolderGuiTest {
 protected:
  static constexpr int kX = 120;
  static constexpr int kY = 320;

  void SetUp() override {
    PictureFolderGuiTest::SetUp();
    // The normal picture has a hole in its first ten columns.
    Write("normal.bmp", 80, 20, kGreen, 10);
    Write("over.bmp", 80, 20, kBlue);
    Write("pressed.bmp", 80, 22, kRed);
    Write("disabled.bmp", 80, 20, kGrey);
    form.SetBounds(100, 300, 200, 100);
    form.Put(button, 20, 20);
    button.ImageNormal = "normal.bmp";
    button.ImageOver = "over.bmp";
    button.ImagePressed = "pressed.bmp";
    button.ImageDisabled = "disabled.bmp";
    test::GiveElementSkin(button, 0x00FF00FF, "");
    button.SetEnabled(true);
    button.OnClick = [this](TBitmapSurface&) { ++clicks; };
    test::ShowAndWait(form);
  }
  void Write(const std::string& name, int32_t w, int32_t h, TColor32 color, int32_t holeColumns = 0) {
    TBitmap32 b;
    test::Paint(b, w, h, [&](int32_t x, int32_t) { return x < holeColumns ? kMagenta : color; });
    test::WriteBmp24(folder / name, b);
  }
  // The picture the button shows, its size and its place, as the screen and the button see them.
  void Expect(const std::string& file, TColor32 color, int32_t height, int line) {
    SCOPED_TRACE("line " + std::to_string(line));
    EXPECT_EQ(button.SkinPicture().FileName(), file);
    EXPECT_TRUE(test::WaitForPixel(kX + 40, kY + height - 1, color));
    EXPECT_EQ(button.Width(), 80);
    EXPECT_EQ(button.Height(), height);
    EXPECT_EQ(button.Left(), 20);
    EXPECT_EQ(button.Top(), 20);
  }

  TZForm form;
  TMoxButton button;
  int clicks = 0;
};

TEST_F(TMoxButtonGui, PicturesFollowTheRealPointer) {
  Expect("normal.bmp", kGreen, 20, __LINE__);
  EXPECT_EQ(button.get_name().substr(0, 6), "Moxweb");

  test::MovePointerTo(kX + 5, kY + 5);  // over the hole: the button does not see the pointer
  test::RunFor(50);
  Expect("normal.bmp", kGreen, 20, __LINE__);
  test::MovePointerTo(kX + 40, kY + 10);
  Expect("over.bmp", kBlue, 20, __LINE__);
  test::PressButton(1);
  Expect("pressed.bmp", kRed, 22, __LINE__);  // grows downwards, the corner stays
  test::ReleaseButton(1);
  Expect("over.bmp", kBlue, 20, __LINE__);
  EXPECT_EQ(clicks, 1);
  test::MovePointerTo(kX + 150, kY + 60);
  Expect("normal.bmp", kGreen, 20, __LINE__);

  // Pressed, then leaving with the left button held keeps the pressed picture; the release
  // outside shows the normal one and clicks nothing.
  test::MovePointerTo(kX + 40, kY + 10);
  test::PressButton(1);
  Expect("pressed.bmp", kRed, 22, __LINE__);
  test::MovePointerTo(kX + 150, kY + 60);
  Expect("pressed.bmp", kRed, 22, __LINE__);
  test::ReleaseButton(1);
  Expect("normal.bmp", kGreen, 20, __LINE__);
  EXPECT_EQ(clicks, 1);

  // The right button presses too; its release shows over or normal by position.
  test::MovePointerTo(kX + 40, kY + 10);
  test::PressButton(3);
  Expect("pressed.bmp", kRed, 22, __LINE__);
  test::ReleaseButton(3);
  Expect("over.bmp", kBlue, 20, __LINE__);
  EXPECT_EQ(clicks, 1);
}

TEST_F(TMoxButtonGui, ADisabledButtonChangesOnlyThroughSetEnabled) {
  button.SetEnabled(false);
  Expect("disabled.bmp", kGrey, 20, __LINE__);
  test::MovePointerTo(kX + 40, kY + 10);
  test::PressButton(1);
  test::ReleaseButton(1);
  Expect("disabled.bmp", kGrey, 20, __LINE__);
  EXPECT_EQ(clicks, 0);
  button.SetEnabled(true);
  Expect("normal.bmp", kGreen, 20, __LINE__);
}

TEST_F(TMoxButtonGui, StatesWithoutAPictureOrWithTheSamePictureChangeNothing) {
  int changes = 0;
  button.OnChange = [&](TBitmapSurface&) { ++changes; };
  button.ImageOver = "normal.bmp";  // the same file as the normal state
  button.BEnter(button);
  button.ImagePressed = "";
  button.BDown(button, TMouseButton::mbLeft, ssLeft, 1, 1, nullptr);
  EXPECT_EQ(changes, 0);
  Expect("normal.bmp", kGreen, 20, __LINE__);
  // A picture that cannot be read shows the placeholder at its size.
  button.ImageOver = "missing.bmp";
  button.ShowState(kStateOver);
  EXPECT_EQ(button.Width(), 100);
  EXPECT_EQ(button.Height(), 100);
}

}  // namespace
}  // namespace hk
