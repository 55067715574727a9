/*
 * Builds test pictures and picture files. Paint sets every pixel of a resized TBitmap32 from a
 * callback, and Fill is Paint with one colour. The writers turn a bitmap into a 32-bit or 24-bit
 * Windows bitmap file, or into a PNG through gdk-pixbuf. Both bitmap writers share BmpHeaders for
 * the 54 header bytes and store their rows bottom-up, as the positive height in that header
 * declares. The finished bytes go out through WriteFile.
 */
#include "Pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <stdexcept>

#include "TempFolder.h"

namespace hk::test {
namespace {

// These append the value's bytes as they lie in memory, so fields come out in host byte order.
void Put16(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// Builds the 14-byte file header and the 40-byte info header. The file size and the pixel offset
// both count those 54 bytes, so a 3 x 2 32-bit picture gives a file size of 54 + 24 = 78. The
// compression field is zero.
std::string BmpHeaders(const TBitmap32& bitmap, uint16_t bitCount, uint32_t imageBytes) {
  std::string out = "BM";
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(bitmap.Width()));
  Put32(out, uint32_t(bitmap.Height()));
  Put16(out, 1);
  Put16(out, bitCount);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  return out;
}

}  // namespace

void Paint(TBitmap32& bitmap, int32_t width, int32_t height, const std::function<TColor32(int32_t, int32_t)>& pixel) {
  bitmap.SetSize(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) bitmap.SetPixel(x, y, pixel(x, y));
  }
}

void Fill(TBitmap32& bitmap, int32_t width, int32_t height, TColor32 color) {
  Paint(bitmap, width, height, [color](int32_t, int32_t) { return color; });
}

void WriteBmp32(const std::string& path, const TBitmap32& bitmap) {
  const uint32_t rowBytes = uint32_t(bitmap.Width()) * 4;
  std::string out = BmpHeaders(bitmap, 32, rowBytes * uint32_t(bitmap.Height()));
  // The rows go last to first because the positive height means bottom-up storage. Each row is
  // copied straight from the scanline memory, alpha included.
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(bitmap.ScanLine(y)), rowBytes);
  }
  WriteFile(path, out);
}

void WriteBmp24(const std::string& path, const TBitmap32& bitmap) {
  // Each 24-bit row is rounded up to a multiple of four bytes, so width 3 gives 9 bytes, padded to
  // 12.
  const uint32_t rowBytes = (uint32_t(bitmap.Width()) * 3 + 3) & ~3u;
  std::string out = BmpHeaders(bitmap, 24, rowBytes * uint32_t(bitmap.Height()));
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    std::string row;
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const TColor32 c = bitmap.Pixel(x, y);
      // Channels go out blue, green, red, and alpha is dropped.
      row += char(BlueComponent(c));
      row += char(GreenComponent(c));
      row += char(RedComponent(c));
    }
    row.resize(rowBytes, '\0');
    out += row;
  }
  WriteFile(path, out);
}

void WritePng(const std::string& path, const TBitmap32& bitmap) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, bitmap.Width(), bitmap.Height());
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // The pixbuf has its own row stride, so pixels are addressed through the stride and not through
  // width times four.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const TColor32 c = bitmap.Pixel(x, y);
      guchar* p = pixels + y * stride + x * 4;
      p[0] = RedComponent(c);
      p[1] = GreenComponent(c);
      p[2] = BlueComponent(c);
      p[3] = AlphaComponent(c);
    }
  }
  const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  // The pixbuf is released before the result is checked, so a failed save still frees it before
  // throwing.
  g_object_unref(pixbuf);
  if (!saved) throw std::runtime_error("cannot write " + path);
}

}  // namespace hk::test
