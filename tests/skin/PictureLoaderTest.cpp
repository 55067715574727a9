/*
 * Tests that LoadPicture reads a 32-bit bitmap, a 24-bit bitmap and a PNG made by the test writers
 * into a 3 x 2 picture, expecting alpha kept only from the 32-bit bitmap. Also tests that
 * ReadBitmap32 honours top-down rows and throws on truncated input, and that LoadPicture throws on
 * damaged or missing files. Each test first writes its files into a TempFolder.
 */
#include "PictureLoader.h"

#include <gtest/gtest.h>

#include "Pictures.h"
#include "TempFolder.h"

namespace hk {
namespace {

// Each pixel differs in red and green, and alpha runs 0, 100, 200 across the columns, so a lost
// alpha shows up.
TBitmap32 Sample() {
  TBitmap32 b;
  test::Paint(b, 3, 2, [](int32_t x, int32_t y) { return Color32(uint8_t(10 * x), uint8_t(10 * y), 7, uint8_t(x * 100)); });
  return b;
}

TEST(PictureLoader, A32BitBitmapKeepsItsAlphaOthersGetOpaque) {
  test::TempFolder folder;
  const TBitmap32 sample = Sample();
  test::WriteBmp32(folder / "a.bmp", sample);
  test::WriteBmp24(folder / "b.bmp", sample);
  test::WritePng(folder / "c.png", sample);
  struct Case {
    const char* file;
    bool keepsAlpha;
  } cases[] = {{"a.bmp", true}, {"b.bmp", false}, {"c.png", false}};
  for (const Case& c : cases) {
    TBitmap32 loaded;
    LoadPicture(folder / c.file, loaded);
    ASSERT_EQ(loaded.Width(), 3) << c.file;
    ASSERT_EQ(loaded.Height(), 2) << c.file;
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 3; ++x) {
        // Files that do not keep alpha must come back with the same colour and alpha forced to
        // 255.
        const TColor32 want = c.keepsAlpha ? sample.Pixel(x, y) : SetAlpha(sample.Pixel(x, y), 255);
        EXPECT_EQ(loaded.Pixel(x, y), want) << c.file << " " << x << "," << y;
      }
    }
  }
}

TEST(PictureLoader, TopDownRowsAndDamagedFiles) {
  test::TempFolder folder;
  const TBitmap32 sample = Sample();
  test::WriteBmp32(folder / "a.bmp", sample);
  std::string bytes = test::ReadFile(folder / "a.bmp");

  // A negative height stores the rows top to bottom.
  std::string topDown = bytes;
  const int32_t negative = -2;
  // The height field sits at byte 22: 2 bytes of signature, then size, reserved and offset (4
  // each), the header size and the width. Writing -2 there marks the rows as top-down.
  topDown.replace(22, 4, reinterpret_cast<const char*>(&negative), 4);
  TBitmap32 loaded;
  ASSERT_TRUE(ReadBitmap32(topDown, loaded));
  // The first stored row was written from the sample's bottom row, so read top-down it lands at y
  // 0.
  EXPECT_EQ(loaded.Pixel(0, 0), sample.Pixel(0, 1));

  // One byte short of the pixel data must throw, not return false.
  EXPECT_THROW(ReadBitmap32(bytes.substr(0, bytes.size() - 1), loaded), std::runtime_error);
  test::WriteFile(folder / "bad.bmp", "BM not a picture");
  EXPECT_THROW(LoadPicture(folder / "bad.bmp", loaded), std::runtime_error);
  EXPECT_THROW(LoadPicture(folder / "missing.bmp", loaded), std::runtime_error);
}

}  // namespace
}  // namespace hk
