#include "TMoxForm.h"

#include <gtest/gtest.h>

#include "ElementSkin.h"
#include "KUtilities.h"
#include "Pictures.h"
#include "ShapeRegions.h"
#include "TempFolder.h"
#include "XServer.h"

namespace hk {
namespace {

constexpr TColor kMagentaKey = 0x00FF00FF;
constexpr TColor32 kMagenta = Color32(255, 0, 255);
constexpr TColor32 kGreen = Color32(0, 180, 0);
constexpr TColor32 kRed = Color32(200, 0, 0);

// A shown surface below the windows under test that records where it was pressed.
struct Below : TZForm {
  Below(int x, int y, int w, int h) {
    SetColor(0x000000C8);  // red 200
    SetBounds(x, y, w, h);
    OnMouseDown = [this](TBitmapSurface&, TMouseButton, TShiftState, int32_t px, int32_t py, TCustomLayer*) {
      presses.push_back({px, py});
    };
    test::ShowAndWait(*this);
  }
  std::vector<std::pair<int, int>> presses;
};

using TMoxFormGui = test::PictureFolderGuiTest;

// 40 x 20: green with a magenta hole at (10, 5, 20, 15).
void WriteHoledPicture(const std::string& path) {
  TBitmap32 b;
  test::Paint(b, 40, 20, [](int32_t x, int32_t y) { return x >= 10 && x < 20 && y >= 5 && y < 15 ? kMagenta : kGreen; });
  test::WriteBmp24(path, b);
}

TEST_F(TMoxFormGui, PictureMaskCutsRealHolesThatShowAndPassOnWhatLiesBelow) {
  WriteHoledPicture(folder / "holed.bmp");
  Below below(90, 90, 60, 40);
  TMoxForm form;
  form.SetBounds(100, 100, 40, 20);
  test::GiveElementSkin(form, kMagentaKey, "holed.bmp");
  test::ShowAndWait(form);

  std::vector<TRect> expected = {{0, 0, 40, 20}};
  const auto mask = test::CoveredPixels(expected, 40, 20);
  std::vector<bool> want(mask);
  for (int32_t y = 5; y < 15; ++y) {
    for (int32_t x = 10; x < 20; ++x) want[size_t(y * 40 + x)] = false;
  }
  for (auto kind : {test::ShapeKind::Bounding, test::ShapeKind::Input}) {
    EXPECT_EQ(test::CoveredPixels(test::ServerShape(form, kind), 40, 20), want) << int(kind);
  }

  EXPECT_TRUE(test::WaitForPixel(101, 101, kGreen));
  EXPECT_TRUE(test::WaitForPixel(115, 110, kRed));  // the window below shows through the hole

  test::ClickAt(115, 110);  // through the hole: lands on the window below
  test::ClickAt(102, 102);  // on the skin: lands on the form, not below
  EXPECT_EQ(below.presses, (std::vector<std::pair<int, int>>{{25, 20}}));
}

TEST_F(TMoxFormGui, AFullyTransparentPictureMakesTheWindowInvisibleToTheMouse) {
  TBitmap32 b;
  test::Fill(b, 30, 30, kMagenta);
  test::WriteBmp24(folder / "clear.bmp", b);
  Below below(200, 200, 40, 40);
  TMoxForm form;
  form.SetBounds(205, 205, 30, 30);
  test::GiveElementSkin(form, kMagentaKey, "clear.bmp");
  test::ShowAndWait(form);

  EXPECT_EQ(test::ServerShape(form, test::ShapeKind::Bounding), std::vector<TRect>{});
  EXPECT_EQ(test::ServerShape(form, test::ShapeKind::Input), std::vector<TRect>{});
  test::ClickAt(220, 220);
  EXPECT_EQ(below.presses.size(), 1u);
  EXPECT_TRUE(test::WaitForPixel(220, 220, kRed));
}

TEST_F(TMoxFormGui, AMaskOfMoreRectanglesThanOneRequestCarriesReachesTheServerWhole) {
  // Every other pixel opaque, shifted by one on every row: 150 runs in each of 250 rows,
  // 37,500 rectangles.
  TBitmap32 b;
  test::Paint(b, 300, 250, [](int32_t x, int32_t y) { return Color32(0, 90, 0, (x + y) % 2 ? 0 : 255); });
  TMoxForm form;
  form.SetBounds(600, 300, 300, 250);
  form.SetBitmap(b);
  form.SetAlphaThreshold(100);
  form.SetShapeKind(kShapePictureMask);
  test::ShowAndWait(form);
  ASSERT_EQ(form.Shape()->Rects.size(), 37500u);
  const auto want = test::CoveredPixels(form.Shape()->Rects, 300, 250);
  for (auto kind : {test::ShapeKind::Bounding, test::ShapeKind::Input}) {
    EXPECT_EQ(test::CoveredPixels(test::ServerShape(form, kind), 300, 250), want) << int(kind);
  }
}

TEST_F(TMoxFormGui, GeometricShapesAsTheServerReportsThem) {
  WriteHoledPicture(folder / "holed.bmp");
  TMoxForm form;
  form.SetBounds(300, 300, 60, 40);
  form.SkinPicture().SetFileName("holed.bmp");
  test::ShowAndWait(form);
  const std::vector<TRect> full = {{0, 0, 60, 40}};
  struct Case {
    uint8_t kind;
    std::vector<TRect> rects;
  } cases[] = {
      {kShapeEllipse, RoundRectRegion(60, 40, 60, 40).Rects},
      {kShapeRectangle, full},
      {kShapeRoundRect, RoundRectRegion(60, 40, 10, 10).Rects},
      {kShapeNone, full},  // removes the rounded shape
      {9, full},
  };
  for (const Case& c : cases) {
    form.SetShapeKind(c.kind);
    EXPECT_EQ(bool(form.Shape()), c.kind != kShapeNone);  // kind 3 gives no region at all
    for (auto kind : {test::ShapeKind::Bounding, test::ShapeKind::Input}) {
      EXPECT_EQ(test::CoveredPixels(test::ServerShape(form, kind), 60, 40), test::CoveredPixels(c.rects, 60, 40))
          << "kind " << int(c.kind) << (kind == test::ShapeKind::Input ? " input" : " bounding");
    }
  }
  // With a geometric shape the unsliced picture keeps its own size and is stretched when painted.
  form.SetShapeKind(kShapeRectangle);
  EXPECT_EQ(form.Bitmap().Width(), 40);
  EXPECT_EQ(form.ScaleMode(), TScaleMode::smStretch);
  // The threshold only matters to the picture mask.
  form.SetAlphaThreshold(100);
  EXPECT_EQ(test::ServerShape(form, test::ShapeKind::Bounding).size(), 1u);
}

TEST_F(TMoxFormGui, ANineSliceSkinIsRebuiltAtEverySize) {
  // Each slice of the 60 x 40 picture in a colour of its own; inner rectangle (10, 10, 50, 30).
  // The top-left pixel is magenta: a hole that stays in the corner.
  const TRect inner{10, 10, 50, 30};
  auto sliceColor = [](int slice) { return Color32(uint8_t(20 * slice + 10), uint8_t(200 - 20 * slice), 90); };
  TBitmap32 b;
  test::Paint(b, 60, 40, [&](int32_t x, int32_t y) {
    if (x == 0 && y == 0) return kMagenta;
    const int col = x < inner.Left ? 0 : x < inner.Right ? 1 : 2;
    const int row = y < inner.Top ? 0 : y < inner.Bottom ? 1 : 2;
    return sliceColor(row * 3 + col);
  });
  test::WriteBmp24(folder / "sliced.bmp", b);
  Below below(395, 395, 200, 120);

  TMoxForm form;
  form.SetBounds(400, 400, 100, 40);
  form.SkinPicture().InnerRect = inner;
  form.SkinPicture().SetSliced(true);
  test::GiveElementSkin(form, kMagentaKey, "sliced.bmp");
  test::ShowAndWait(form);
  EXPECT_EQ(form.ScaleMode(), TScaleMode::smNormal);

  struct Probe {
    int x, y, slice;
  };
  auto check = [&](int w, int h, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
      EXPECT_TRUE(test::WaitForPixel(400 + p.x, 400 + p.y, sliceColor(p.slice)))
          << w << "x" << h << " at " << p.x << "," << p.y;
    }
    EXPECT_TRUE(test::WaitForPixel(400, 400, kRed));  // the corner hole
    const auto covered = test::CoveredPixels(test::ServerShape(form, test::ShapeKind::Input), w, h);
    EXPECT_FALSE(covered[0]);
    EXPECT_TRUE(covered[1]);
    EXPECT_TRUE(covered[size_t(w * h - 1)]);
  };
  // 100 x 40: the top-right corner (50, 0, 60, 10) lands at (90, 0, 100, 10), the centre
  // is stretched to (10, 10, 90, 30).
  check(100, 40, {{90, 0, 2}, {99, 9, 2}, {89, 0, 1}, {10, 10, 4}, {89, 29, 4}, {90, 10, 5}, {5, 35, 6}});
  form.SetBounds(400, 400, 150, 70);
  check(150, 70, {{140, 0, 2}, {149, 69, 8}, {75, 35, 4}, {139, 59, 4}, {140, 60, 8}, {9, 60, 6}});
  EXPECT_EQ(form.Bitmap().Width(), 150);
  EXPECT_EQ(form.Bitmap().Height(), 70);
}

}  // namespace
}  // namespace hk
