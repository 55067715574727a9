/*
 * Tests KMediaList, a picture cache keyed by name. Names that differ only in case share one entry,
 * and each repeated request counts a hit. TimerTimer keeps only entries with at least three hits
 * and restarts their count, while Sweep empties the cache. A missing or broken file yields a
 * placeholder until it is swept. The tests also cover name resolution and TMWBitmaps, which
 * registers each name once on top of the cache.
 */
#include "KMediaList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "KUtilities.h"
#include "Pictures.h"
#include "TKUForm.h"
#include "TMWBitmaps.h"
#include "TempFolder.h"

namespace hk {
namespace {

constexpr TColor32 kGreen = Color32(0, 200, 0);

class KMediaListTest : public ::testing::Test {
 protected:
  void SetUp() override { SetBaseFolder(folder.path() + "/"); }
  void TearDown() override { SetBaseFolder(""); }
  // Writes a solid 24-bit bitmap of the given size and creates its folders first.
  void WritePicture(const std::string& name, TColor32 color, int32_t w = 4, int32_t h = 3) {
    TBitmap32 b;
    test::Fill(b, w, h, color);
    std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
    test::WriteBmp24(folder / name, b);
  }
  test::TempFolder folder;
  KMediaList cache;
};

TEST_F(KMediaListTest, SameNameInOtherCaseIsOneEntryAndOneHit) {
  WritePicture("skin.bmp", kGreen);
  // A reference into the cache; the other-case name returns the same object.
  TBitmap32& first = cache.GetPicture("skin.bmp");
  EXPECT_EQ(first.Pixel(0, 0), kGreen);
  EXPECT_EQ(cache.Counters(0).Hits, 0);  // the loading request is no hit
  TBitmap32& second = cache.GetPicture("SKIN.BMP");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Counters(0).Hits, 1);
}

TEST_F(KMediaListTest, SweepKeepsOnlyEntriesAskedForThreeTimes) {
  WritePicture("often.bmp", kGreen);
  WritePicture("twice.bmp", kGreen);
  for (int i = 0; i < 4; ++i) cache.GetPicture("often.bmp");  // loaded, then 3 hits
  for (int i = 0; i < 3; ++i) cache.GetPicture("twice.bmp");  // loaded, then 2 hits
  // twice.bmp has only 2 hits and is dropped. often.bmp has 3, so it stays with its count reset.
  cache.TimerTimer();
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Names(0), "often.bmp");
  EXPECT_EQ(cache.Counters(0).Hits, 0);  // a new minute starts at 0
  // Sweep drops the remaining entry even though its count is zero.
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 0);
}

TEST_F(KMediaListTest, ADroppedEntryIsReadFromDiskAgain) {
  WritePicture("skin.bmp", kGreen);
  cache.GetPicture("skin.bmp");
  // Once the entry is swept, the next request reads the file again and sees its new contents.
  cache.Sweep();
  WritePicture("skin.bmp", Color32(9, 9, 9));
  EXPECT_EQ(cache.GetPicture("skin.bmp").Pixel(0, 0), Color32(9, 9, 9));
}

TEST_F(KMediaListTest, AMissingOrBrokenPictureIsThePlaceholderUntilSwept) {
  test::WriteFile(folder / "broken.bmp", "BM garbage");
  for (const std::string name : {"missing.bmp", "broken.bmp"}) {
    TBitmap32& picture = cache.GetPicture(name);
    // The placeholder is 100x100 with an opaque anti-diagonal, and its centre pixel equals the
    // form's NoImage picture.
    ASSERT_EQ(picture.Width(), 100) << name;
    ASSERT_EQ(picture.Height(), 100) << name;
    for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(AlphaComponent(picture.Pixel(i, 99 - i)), 255);
    EXPECT_EQ(picture.Pixel(50, 50), KUForm().NoImage().Pixel(50, 50));
  }
  // Each failed name still gets an entry of its own.
  EXPECT_EQ(cache.Count(), 2);
  // The failed load is not retried while its entry lives.
  WritePicture("missing.bmp", kGreen);
  // Writing the real file does not help while the failed entry lives. After Sweep, the real
  // picture loads.
  EXPECT_EQ(cache.GetPicture("missing.bmp").Width(), 100);
  cache.Sweep();
  EXPECT_EQ(cache.GetPicture("missing.bmp").Pixel(0, 0), kGreen);
}

TEST_F(KMediaListTest, NamesAreFoundAsWrittenThenBelowTheBaseFolderIgnoringCase) {
  WritePicture("Graphics/Skin.bmp", kGreen, 5, 2);
  const std::string names[] = {
      folder / "Graphics/Skin.bmp",  // absolute
      "Graphics\\Skin.bmp",          // below BaseFolder, backslash
      ".\\GRAPHICS\\skin.BMP",       // written on a case-insensitive system
  };
  // All three spellings find the same 5-pixel-wide picture.
  for (const std::string& name : names) EXPECT_EQ(cache.GetPicture(name).Width(), 5) << name;
  EXPECT_EQ(cache.Count(), 3);  // names that differ in more than case are entries of their own

  // A relative name counts from the current folder first.
  const auto previous = std::filesystem::current_path();
  WritePicture("here/Graphics/Skin.bmp", kGreen, 7, 2);
  // In the changed current folder, the same relative name finds the 7-wide copy in "here", so the
  // current folder is tried before the base folder. The folder is restored before the check.
  std::filesystem::current_path(folder / "here");
  const int32_t width = cache.GetPicture("Graphics/Skin.bmp").Width();
  std::filesystem::current_path(previous);
  EXPECT_EQ(width, 7);
}

TEST_F(KMediaListTest, TheBitmapCacheRegistersNamesOnceAndPreloads) {
  WritePicture("a.bmp", kGreen);
  TMWBitmaps bitmaps(cache);
  // AddBitmap loads and returns the picture. The other-case name is not registered again, and its
  // request counts as one hit in the cache.
  EXPECT_EQ(bitmaps.AddBitmap("a.bmp").Pixel(0, 0), kGreen);
  bitmaps.AddBitmap("A.BMP");
  EXPECT_EQ(bitmaps.Names(), std::vector<std::string>{"a.bmp"});
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Counters(0).Hits, 1);
}

}  // namespace
}  // namespace hk
