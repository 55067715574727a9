/*
 * Tests KGraphic, a picture loaded through a shared KMediaList whose transparency mode is applied
 * to its own copy. Colour-key mode clears the alpha of pixels that match the key exactly, and mode
 * zero makes every pixel opaque. Setters raise the change handler and set dirty bits, while
 * loading waits for GetBitmap. The fixture writes, below the base folder, a 4x1 32-bit bitmap of
 * magenta, near-magenta, button face and green, each with alpha 30.
 */
#include "KGraphic.h"

#include <gtest/gtest.h>

#include "KUtilities.h"
#include "Pictures.h"
#include "TempFolder.h"

namespace hk {
namespace {

constexpr TColor32 kMagenta = Color32(255, 0, 255);
constexpr TColor32 kNearMagenta = Color32(254, 0, 255);
constexpr TColor32 kFace = Color32(212, 208, 200);
constexpr TColor32 kGreen = Color32(0, 200, 0);

class KGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBaseFolder(folder.path() + "/");
    TBitmap32 b;
    const TColor32 colors[] = {kMagenta, kNearMagenta, kFace, kGreen};
    // Every pixel has alpha 30, so it shows when a mode overrides the file's alpha.
    test::Paint(b, 4, 1, [&](int32_t x, int32_t) { return SetAlpha(colors[x], 30); });
    test::WriteBmp32(folder / "keyed.bmp", b);
  }
  void TearDown() override { SetBaseFolder(""); }
  test::TempFolder folder;
  KMediaList cache;
};

TEST_F(KGraphicTest, ColourKeyMakesExactlyTheKeyColourTransparent) {
  struct Case {
    TColor key;
    TColor32 hole;
  } cases[] = {{0x00FF00FF, kMagenta}, {clBtnFace, kFace}};
  for (const Case& c : cases) {
    KGraphic g(cache);
    g.SetTransparencyMode(KGraphic::kColorKey);
    g.SetKeyColor(c.key);
    g.SetFileName("keyed.bmp");
    const TBitmap32& b = g.GetBitmap();
    ASSERT_EQ(b.Width(), 4);
    EXPECT_EQ(b.DrawMode, TDrawMode::dmOpaque);
    for (int32_t x = 0; x < 4; ++x) {
      const TColor32 rgb = b.Pixel(x, 0) & 0x00FFFFFF;
      // Only the pixel whose RGB equals the key gets alpha 0, and every other pixel gets 255.
      EXPECT_EQ(AlphaComponent(b.Pixel(x, 0)), rgb == (c.hole & 0x00FFFFFF) ? 0 : 255) << x;
    }
    // The pixel one step away from magenta stays opaque, and holes keep their colour.
    EXPECT_EQ(b.Pixel(1, 0), kNearMagenta);
  }
}

TEST_F(KGraphicTest, ModeZeroMakesEveryPixelOpaque) {
  KGraphic g(cache);
  g.SetFileName("keyed.bmp");
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(AlphaComponent(g.GetBitmap().Pixel(x, 0)), 255);
  // The cached picture keeps the file's alpha of 30, so the graphic changes its own copy and not
  // the cache's.
  EXPECT_EQ(AlphaComponent(cache.GetPicture("keyed.bmp").Pixel(0, 0)), 30);  // the cache keeps its own
}

TEST_F(KGraphicTest, ChangesMarkDirtyAndLoadLazily) {
  KGraphic g(cache);
  int changes = 0;
  g.SetChangeHandler([&](KGraphic&) { ++changes; });
  // A new graphic starts with all four dirty bits set (15). GetBitmap later clears the low three.
  EXPECT_EQ(g.Dirty(), 15);
  EXPECT_TRUE(g.GetBitmap().Empty());  // no name: an empty picture
  // Setting an empty name on a graphic that has no name raises no change.
  g.SetFileName("");
  EXPECT_EQ(changes, 0);

  g.SetFileName("keyed.bmp");
  EXPECT_EQ(changes, 1);
  // SetFileName only records the name; loading waits until GetBitmap.
  EXPECT_EQ(cache.Count(), 0);  // nothing loaded until asked for
  g.GetBitmap();
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(g.Dirty() & 7, 0);
  g.SetFileName("keyed.bmp");  // same name: nothing
  EXPECT_EQ(changes, 1);

  // A key colour in mode 0 raises the change but reapplies nothing.
  g.SetKeyColor(0x00FF00FF);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(g.Dirty() & 7, 0);
  EXPECT_EQ(AlphaComponent(g.GetBitmap().Pixel(0, 0)), 255);

  g.SetSliced(true);
  // Setting the same sliced value again raises nothing, so the count is 3 and not 4.
  g.SetSliced(true);
  EXPECT_EQ(changes, 3);
  g.SetTransparencyMode(KGraphic::kColorKey);
  EXPECT_EQ(changes, 4);
  // Changing the transparency mode sets all dirty bits again. The next GetBitmap applies the key,
  // so pixel 0 becomes transparent.
  EXPECT_EQ(g.Dirty(), 15);
  EXPECT_EQ(AlphaComponent(g.GetBitmap().Pixel(0, 0)), 0);
  // The reload is counted as a hit on the cached entry.
  EXPECT_EQ(cache.Counters(0).Hits, 1);  // reloaded from the cache, not from disk
}

}  // namespace
}  // namespace hk
