#include "TBitmap32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Pictures.h"

namespace hk {
namespace {

constexpr TColor32 kRed = Color32(255, 0, 0);
constexpr TColor32 kBlue = Color32(0, 0, 255);

struct TSize32 {
  int32_t w, h;
  friend bool operator==(const TSize32&, const TSize32&) = default;
};

TEST(TBitmap32, ResizeLosesContentAndNotifiesEvenInsideABracket) {
  TBitmap32 b;
  int changes = 0;
  int resizes = 0;
  b.OnChange = [&](TBitmap32&) { ++changes; };
  b.OnResize = [&](TBitmap32&) { ++resizes; };
  test::Fill(b, 3, 2, kRed);
  EXPECT_EQ(resizes, 1);

  changes = 0;
  EXPECT_FALSE(b.SetSize(3, 2));  // same size: content and notifications untouched
  EXPECT_EQ(b.Pixel(2, 1), kRed);
  EXPECT_EQ(changes, 0);

  b.BeginUpdate();
  EXPECT_TRUE(b.SetSize(4, 2));
  b.EndUpdate();
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(changes, 0);  // the bracket holds back changes, closing it raises none
  EXPECT_EQ(b.Pixel(2, 1), 0u);

  b.SetSize(-5, 7);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);

  // Resizing for a caller that overwrites every pixel tells the same.
  EXPECT_TRUE(b.SetSizeForOverwrite(2, 2));
  EXPECT_EQ(resizes, 4);
  EXPECT_EQ(changes, 2);
}

TEST(TBitmap32, PixelsLiveInTheMemoryTheAllocatorGives) {
  std::vector<TSize32> asked;
  std::shared_ptr<TColor32[]> given;
  int32_t limit = 6;
  TBitmap32 b;
  b.SetAllocator([&](int32_t w, int32_t h) {
    asked.push_back({w, h});
    // Pictures up to the limit get memory from here, larger ones none (the bitmap uses its own).
    given = w * h <= limit ? std::make_shared<TColor32[]>(size_t(w * h)) : nullptr;
    return given;
  });
  b.SetSize(3, 2);
  ASSERT_EQ(b.Bits(), given.get());
  b.SetPixel(2, 1, kRed);
  EXPECT_EQ(given[5], kRed);
  b.SetSize(3, 2);  // the same size asks for nothing
  b.SetSize(4, 3);
  EXPECT_EQ(given, nullptr);
  EXPECT_EQ(b.Pixel(3, 2), 0u);
  b.FillRectS(b.BoundsRect(), kBlue);
  EXPECT_FALSE(b.MoveToAllocatorMemory());  // none given: the pixels stay
  EXPECT_EQ(b.Pixel(3, 2), kBlue);
  limit = 12;
  EXPECT_TRUE(b.MoveToAllocatorMemory());
  EXPECT_EQ(b.Bits(), given.get());
  EXPECT_EQ(b.Pixel(3, 2), 0u);
  EXPECT_EQ(asked, (std::vector<TSize32>{{3, 2}, {4, 3}, {4, 3}, {4, 3}}));
}

TEST(TBitmap32, FillRectIsCutToTheBitmap) {
  TBitmap32 b;
  test::Fill(b, 4, 3, kBlue);
  b.FillRectS({-2, 1, 2, 9}, kRed);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), (y >= 1 && x < 2) ? kRed : kBlue) << x << "," << y;
  }
  b.FillRectS({3, 2, 1, 1}, kRed);  // inverted: nothing
  EXPECT_EQ(b.Pixel(3, 2), kBlue);
}

TEST(TBitmap32, NearestStretchTakesThePixelUnderEachCentre) {
  TBitmap32 src;
  // 3 x 1: three distinct columns, stretched to 7 x 2 and shrunk to 2 x 1.
  test::Paint(src, 3, 1, [](int32_t x, int32_t) { return Color32(uint8_t(x), 0, 0, uint8_t(10 * x)); });
  TBitmap32 wide;
  wide.SetSize(7, 2);
  wide.Draw({0, 0, 7, 2}, src.BoundsRect(), src);
  const int expected[] = {0, 0, 1, 1, 1, 2, 2};
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(wide.Pixel(x, y), src.Pixel(expected[x], 0)) << x;
  }
  TBitmap32 narrow;
  narrow.SetSize(2, 1);
  narrow.Draw({0, 0, 2, 1}, src.BoundsRect(), src);
  EXPECT_EQ(narrow.Pixel(0, 0), src.Pixel(0, 0));
  EXPECT_EQ(narrow.Pixel(1, 0), src.Pixel(2, 0));
}

TEST(TBitmap32, DrawIsClippedAndTheSourceCutToItsPicture) {
  TBitmap32 src;
  test::Paint(src, 2, 2, [](int32_t x, int32_t y) { return Color32(uint8_t(x), uint8_t(y), 9); });
  TBitmap32 dst;
  test::Fill(dst, 3, 3, kBlue);
  // Half of the destination lies outside: the visible half shows the right column 1:1.
  dst.Draw({-1, 1, 1, 3}, src.BoundsRect(), src);
  EXPECT_EQ(dst.Pixel(0, 1), src.Pixel(1, 0));
  EXPECT_EQ(dst.Pixel(0, 2), src.Pixel(1, 1));
  EXPECT_EQ(dst.Pixel(1, 1), kBlue);
  // A source reaching past the picture uses the part that exists.
  dst.Draw({2, 0, 3, 1}, {1, 1, 5, 5}, src);
  EXPECT_EQ(dst.Pixel(2, 0), src.Pixel(1, 1));
  // Empty source or destination: nothing.
  dst.Draw({0, 0, 3, 3}, {1, 1, 1, 2}, src);
  dst.Draw({2, 2, 2, 3}, src.BoundsRect(), src);
  EXPECT_EQ(dst.Pixel(2, 2), kBlue);
}

TEST(TBitmap32, DrawModes) {
  TBitmap32 src;
  test::Paint(src, 3, 1, [](int32_t x, int32_t) {
    const uint8_t alpha[] = {0, 128, 255};
    return Color32(200, 100, 0, alpha[x]);
  });
  auto drawOver = [&src](TColor32 background) {
    auto dst = std::make_unique<TBitmap32>();
    test::Fill(*dst, 3, 1, background);
    dst->Draw(dst->BoundsRect(), src.BoundsRect(), src);
    return dst;
  };
  const TColor32 back = Color32(0, 0, 200, 77);

  src.DrawMode = TDrawMode::dmOpaque;  // pixels copied with their alpha
  auto opaque = drawOver(back);
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(opaque->Pixel(x, 0), src.Pixel(x, 0));

  src.DrawMode = TDrawMode::dmBlend;  // laid over by alpha, the background keeps its alpha
  auto blend = drawOver(back);
  EXPECT_EQ(blend->Pixel(0, 0), back);
  EXPECT_EQ(blend->Pixel(1, 0), Color32(100, 50, 100, 77));
  EXPECT_EQ(blend->Pixel(2, 0), src.Pixel(2, 0));

  src.DrawMode = TDrawMode::dmCustom;
  src.OnPixelCombine = [](TColor32 f, TColor32& b, TColor32) { b = f ^ b; };
  auto custom = drawOver(back);
  EXPECT_EQ(custom->Pixel(1, 0), src.Pixel(1, 0) ^ back);
}

TEST(TBitmap32, AssignCopiesPixelsAndDrawModeWithOneChange) {
  TBitmap32 src;
  test::Fill(src, 2, 2, kRed);
  src.DrawMode = TDrawMode::dmBlend;
  TBitmap32 dst;
  int changes = 0;
  dst.OnChange = [&](TBitmap32&) { ++changes; };
  dst.Assign(src);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dst.Width(), 2);
  EXPECT_EQ(dst.Pixel(1, 1), kRed);
  EXPECT_EQ(dst.DrawMode, TDrawMode::dmBlend);
}

}  // namespace
}  // namespace hk
