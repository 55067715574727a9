/*
 * Tests BuildAlphaRegion, which turns a picture's alpha into one-row rectangles, and
 * RoundRectRegion, which gives a rounded rectangle as one rectangle per row. The expected
 * rectangles are checked on the Rects list and, through RegionRects, on the Cairo region from
 * ToCairo. A reference scan over random alphas pins the run rule: a pixel is inside only when its
 * alpha, compared in place as the top byte, is strictly greater than the threshold.
 */
#include "ShapeRegions.h"

#include <gtest/gtest.h>

#include <random>

#include "Pictures.h"

namespace hk {
namespace {

// A picture of the given alphas, row by row.
TBitmap32 AlphaPicture(const std::vector<std::vector<uint8_t>>& rows) {
  // The width comes from the first row, so the list must not be empty and every row must be as
  // long.
  TBitmap32 b;
  test::Paint(b, int32_t(rows[0].size()), int32_t(rows.size()),
              [&](int32_t x, int32_t y) { return Color32(1, 2, 3, rows[size_t(y)][size_t(x)]); });
  return b;
}

// Each Cairo rectangle is turned from x, y, width, height into left, top, right, bottom so it
// compares with TRect lists.
std::vector<TRect> RegionRects(const Cairo::RefPtr<Cairo::Region>& region) {
  std::vector<TRect> rects;
  for (int i = 0; i < region->get_num_rectangles(); ++i) {
    const auto r = region->get_rectangle(i);
    rects.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
  }
  return rects;
}

TEST(BuildAlphaRegion, OneRectanglePerRunAboveTheThreshold) {
  const TBitmap32 b = AlphaPicture({{255, 255, 0, 255}, {0, 0, 0, 0}});
  // The 255s at x 0 and 1 make one rectangle ending at 2, and the lone pixel at x 3 makes another.
  // The clear second row adds none.
  const std::vector<TRect> expected = {{0, 0, 2, 1}, {3, 0, 4, 1}};
  EXPECT_EQ(BuildAlphaRegion(b, 100).Rects, expected);
  EXPECT_EQ(RegionRects(BuildAlphaRegion(b, 100).ToCairo()), expected);
}

TEST(BuildAlphaRegion, AlphaEqualToTheThresholdIsOutside) {
  const TBitmap32 b = AlphaPicture({{100, 101, 0, 1, 99, 255}});
  // With threshold 100 only 101 and 255 are inside. With threshold 0 every nonzero alpha is
  // inside, so 100 and 101 form one run and 1, 99, 255 another.
  EXPECT_EQ(BuildAlphaRegion(b, 100).Rects, (std::vector<TRect>{{1, 0, 2, 1}, {5, 0, 6, 1}}));
  EXPECT_EQ(BuildAlphaRegion(b, 0).Rects, (std::vector<TRect>{{0, 0, 2, 1}, {3, 0, 6, 1}}));
}

TEST(BuildAlphaRegion, RowsAreNeverMergedAndEmptyRowsAddNothing) {
  const TBitmap32 b = AlphaPicture({{255, 255}, {0, 0}, {255, 255}, {255, 255}});
  // Rows 2 and 3 are identical yet stay two rectangles, and the clear row 1 leaves a gap instead
  // of an empty rectangle.
  EXPECT_EQ(BuildAlphaRegion(b, 100).Rects, (std::vector<TRect>{{0, 0, 2, 1}, {0, 2, 2, 3}, {0, 3, 2, 4}}));
  const TBitmap32 clear = AlphaPicture({{0, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(BuildAlphaRegion(clear, 100).Empty());
  EXPECT_TRUE(BuildAlphaRegion(clear, 100).ToCairo()->empty());
}

TEST(BuildAlphaRegion, ManyRunsGrowTheListInsteadOfOverrunningIt) {
  // A chequerboard of two rows: 2 x 50 runs, far more than the 16 x 2 - 2 the list was
  // first reserved for.
  TBitmap32 b;
  // Alpha alternates with x + y, giving each row 50 one-pixel runs offset by one: row 0 starts at
  // x 0, and row 1 ends at x 99.
  test::Paint(b, 100, 2, [](int32_t x, int32_t y) { return Color32(0, 0, 0, (x + y) % 2 ? 0 : 255); });
  const auto rects = BuildAlphaRegion(b, 100).Rects;
  ASSERT_EQ(rects.size(), 100u);
  EXPECT_EQ(rects[0], (TRect{0, 0, 1, 1}));
  EXPECT_EQ(rects[99], (TRect{99, 1, 100, 2}));
  EXPECT_EQ(BuildAlphaRegion(b, 100).ToCairo()->get_num_rectangles(), 100);
}

TEST(BuildAlphaRegion, MatchesAPixelByPixelScanForAnyWidthAndThreshold) {
  // Widths around the blocks the scan works in, random alphas, thresholds at the edges.
  std::mt19937 random(3);
  for (int32_t w : {1, 15, 16, 17, 63, 64, 65, 131}) {
    TBitmap32 b;
    test::Paint(b, w, 5, [&](int32_t, int32_t) {
      const uint8_t alphas[] = {0, 1, 99, 100, 101, 254, 255};
      return Color32(7, 7, 7, alphas[random() % 7]);
    });
    for (int32_t threshold : {0, 100, 254, 255, -1, 256}) {
      // Thresholds outside 0 to 255 shift as a uint32_t. So -1 becomes 0xFF000000, which no alpha
      // exceeds, and 256 shifts out to 0, which any nonzero alpha exceeds.
      const uint32_t key = uint32_t(threshold) << 24;
      std::vector<TRect> expected;
      for (int32_t y = 0; y < b.Height(); ++y) {
        bool inRun = false;
        int32_t start = 0;
        for (int32_t x = 0; x < w; ++x) {
          const bool inside = (b.Pixel(x, y) & 0xFF000000u) > key;
          if (!inRun && inside) start = x;
          if (inRun && !inside) expected.push_back({start, y, x, y + 1});
          inRun = inside;
        }
        // A run opens at the first inside pixel and closes at the next outside one. A run still
        // open at the row's end closes at the width.
        if (inRun) expected.push_back({start, y, w, y + 1});
      }
      EXPECT_EQ(BuildAlphaRegion(b, threshold).Rects, expected) << "width " << w << " threshold " << threshold;
    }
  }
}

TEST(RoundRectRegion, CornersAreCutSymmetricallyAndTheMiddleIsFull) {
  // A 40 x 30 rectangle with 10 x 10 corners gives exactly one rectangle per row. The checks need
  // only symmetry and widening, not exact curve edges.
  const auto rects = RoundRectRegion(40, 30, 10, 10).Rects;
  ASSERT_EQ(rects.size(), 30u);
  EXPECT_GT(rects[0].Left, 0);
  for (size_t y = 0; y < 15; ++y) {
    EXPECT_EQ(rects[y].Left, 40 - rects[y].Right);              // left and right alike
    EXPECT_EQ(rects[y].Left, rects[29 - y].Left) << y;          // top and bottom alike
    EXPECT_LE(rects[y + 1].Left, rects[y].Left);                 // widening towards the middle
  }
  // With corner size 10 the cut is expected to be over by row 5, which spans the full 40.
  EXPECT_EQ(rects[5], (TRect{0, 5, 40, 6}));  // below the corner ellipse the row is full

  // The corner as large as the rectangle: the inscribed ellipse.
  const auto ellipse = RoundRectRegion(20, 20, 20, 20).Rects;
  EXPECT_EQ(ellipse[10], (TRect{0, 10, 20, 11}));
  EXPECT_GE(ellipse[0].Left, 5);
}

}  // namespace
}  // namespace hk
