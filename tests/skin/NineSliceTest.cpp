#include "NineSlice.h"

#include <gtest/gtest.h>

#include "Pictures.h"

namespace hk {
namespace {

TEST(NineSlice, SlicesOfASixtyByFortyPictureOnAHundredWideWindow) {
  const auto slices = NineSlices(60, 40, {10, 10, 50, 30}, 100, 40);
  const TSlice expected[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}},      {{10, 0, 50, 10}, {10, 0, 90, 10}},
      {{50, 0, 60, 10}, {90, 0, 100, 10}},   {{0, 10, 10, 30}, {0, 10, 10, 30}},
      {{10, 10, 50, 30}, {10, 10, 90, 30}},  {{50, 10, 60, 30}, {90, 10, 100, 30}},
      {{0, 30, 10, 40}, {0, 30, 10, 40}},    {{10, 30, 50, 40}, {10, 30, 90, 40}},
      {{50, 30, 60, 40}, {90, 30, 100, 40}},
  };
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(slices[i].Source, expected[i].Source) << i;
    EXPECT_EQ(slices[i].Dest, expected[i].Dest) << i;
  }
}

// Every pixel of the picture names its slice (0 to 8) in its red channel.
TBitmap32 SlicePicture(int32_t w, int32_t h, const TRect& inner) {
  TBitmap32 b;
  test::Paint(b, w, h, [&](int32_t x, int32_t y) {
    const int col = x < inner.Left ? 0 : x < inner.Right ? 1 : 2;
    const int row = y < inner.Top ? 0 : y < inner.Bottom ? 1 : 2;
    return Color32(uint8_t(row * 3 + col), 0, 0);
  });
  return b;
}

TEST(NineSlice, CornersKeepTheirSizeAndTheRestStretches) {
  const TRect inner{10, 10, 50, 30};
  const TBitmap32 picture = SlicePicture(60, 40, inner);
  TBitmap32 surface;
  surface.SetSize(100, 70);
  DrawNineSlice(surface, picture, inner);
  // Expected slice at each pixel of the 100 x 70 surface: dx = 40, dy = 30.
  for (int32_t y = 0; y < 70; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      const int col = x < 10 ? 0 : x < 90 ? 1 : 2;
      const int row = y < 10 ? 0 : y < 60 ? 1 : 2;
      ASSERT_EQ(RedComponent(surface.Pixel(x, y)), row * 3 + col) << x << "," << y;
    }
  }
}

TEST(NineSlice, AWindowNarrowerThanTheFixedPartsDrawsOnlyWhatFits) {
  const TRect inner{10, 10, 50, 30};
  const TBitmap32 picture = SlicePicture(60, 40, inner);
  TBitmap32 surface;
  test::Fill(surface, 15, 40, Color32(99, 99, 99));
  DrawNineSlice(surface, picture, inner);  // dx = -45: edges and centre come out inverted
  // The left column and the right corners still draw; the right corners cover x 5 to 15.
  EXPECT_EQ(RedComponent(surface.Pixel(0, 0)), 0);
  EXPECT_EQ(RedComponent(surface.Pixel(14, 0)), 2);
  EXPECT_EQ(RedComponent(surface.Pixel(14, 20)), 5);
  EXPECT_EQ(RedComponent(surface.Pixel(2, 20)), 3);
}

TEST(NineSlice, RebuildingDrawsWhatResizingAndDrawingTheSlicesDraw) {
  // Every pixel of the picture differs; the destination starts grey at its old size.
  TBitmap32 picture;
  test::Paint(picture, 60, 40, [](int32_t x, int32_t y) { return Color32(uint8_t(x), uint8_t(y), 7, 200); });
  struct Case {
    TRect inner;
    int32_t oldWidth, oldHeight, width, height;
    TDrawMode mode;
  };
  const Case cases[] = {
      {{10, 10, 50, 30}, 1, 1, 100, 70, TDrawMode::dmOpaque},    // everything stretched
      {{10, 10, 50, 30}, 45, 25, 45, 25, TDrawMode::dmOpaque},   // centre shrunk, same size as before
      {{10, 10, 50, 30}, 60, 40, 60, 40, TDrawMode::dmOpaque},   // the picture's own size
      {{0, 0, 60, 40}, 1, 1, 90, 50, TDrawMode::dmOpaque},       // all centre
      {{10, 10, 50, 30}, 15, 40, 15, 40, TDrawMode::dmOpaque},   // narrower than the fixed parts
      {{10, 10, 10, 30}, 100, 40, 100, 40, TDrawMode::dmOpaque}, // no centre to stretch
      {{10, 10, 80, 30}, 1, 1, 100, 40, TDrawMode::dmOpaque},    // inner rectangle past the picture
      {{10, 10, 50, 30}, 100, 70, 100, 70, TDrawMode::dmBlend},  // blended over what is there
  };
  for (const Case& c : cases) {
    picture.DrawMode = c.mode;
    TBitmap32 expected;
    TBitmap32 rebuilt;
    test::Fill(expected, c.oldWidth, c.oldHeight, Color32(99, 99, 99));
    test::Fill(rebuilt, c.oldWidth, c.oldHeight, Color32(99, 99, 99));
    expected.SetSize(c.width, c.height);
    DrawNineSlice(expected, picture, c.inner);
    RebuildNineSlice(rebuilt, c.width, c.height, picture, c.inner);
    ASSERT_EQ(rebuilt.Width(), c.width);
    ASSERT_EQ(rebuilt.Height(), c.height);
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        ASSERT_EQ(rebuilt.Pixel(x, y), expected.Pixel(x, y)) << c.inner << " " << c.width << "x" << c.height
                                                             << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace hk
