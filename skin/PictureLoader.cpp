/*
 * Loads a picture file into a TBitmap32. LoadPicture reads the whole file and first tries
 * ReadBitmap32, which copies 32-bit uncompressed BMP pixels directly. For anything ReadBitmap32
 * declines, it falls back to gdk-pixbuf, which reads every other format it knows but keeps only
 * red, green and blue. ReadBitmap32 returns false for formats it does not handle, so the fallback
 * runs. It throws for a 32-bit BMP whose size or data is bad, so no fallback runs then.
 */
#include "PictureLoader.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "ProjectFiles.h"

namespace hk {
namespace {

uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

uint16_t U16(const std::string& bytes, size_t at) {
  uint16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

void LoadThroughPixbuf(const std::string& path, TBitmap32& bitmap) {
  GError* error = nullptr;
  std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)> pixbuf(gdk_pixbuf_new_from_file(path.c_str(), &error),
                                                                &g_object_unref);
  if (!pixbuf) {
    const std::string message = error ? error->message : "unknown picture format";
    if (error) g_error_free(error);
    throw std::runtime_error(message);
  }
  const int w = gdk_pixbuf_get_width(pixbuf.get());
  const int h = gdk_pixbuf_get_height(pixbuf.get());
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  bitmap.SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    const guchar* src = pixels + size_t(y) * size_t(stride);
    TColor32* dst = bitmap.ScanLine(y);
    // The stride can exceed w times channels, so each row starts at its own stride offset. Only
    // the first three channels are read, and any alpha channel is dropped.
    for (int x = 0; x < w; ++x, src += channels) dst[x] = Color32(src[0], src[1], src[2]);
  }
}

}  // namespace

bool ReadBitmap32(const std::string& bytes, TBitmap32& bitmap) {
  constexpr size_t kFileHeader = 14;
  // Needs the 14-byte file header plus at least a 40-byte info header.
  if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t offBits = U32(bytes, 10);
  const uint32_t infoSize = U32(bytes, kFileHeader);
  if (infoSize < 40) return false;
  const int32_t width = int32_t(U32(bytes, kFileHeader + 4));
  const int32_t height = int32_t(U32(bytes, kFileHeader + 8));
  const uint16_t bitCount = U16(bytes, kFileHeader + 14);
  const uint32_t compression = U32(bytes, kFileHeader + 16);
  constexpr uint32_t kRgb = 0;
  constexpr uint32_t kBitFields = 3;
  if (bitCount != 32 || (compression != kRgb && compression != kBitFields)) return false;
  // With bit fields, the three masks follow the 40-byte info header. Any layout other than red
  // 0x00FF0000, green 0x0000FF00 and blue 0x000000FF is left to gdk-pixbuf.
  if (compression == kBitFields) {
    // Only the usual layout (blue, green, red, alpha bytes) is read here.
    const size_t masks = kFileHeader + 40;
    if (bytes.size() < masks + 12) return false;
    if (U32(bytes, masks) != 0x00FF0000u || U32(bytes, masks + 4) != 0x0000FF00u ||
        U32(bytes, masks + 8) != 0x000000FFu) {
      return false;
    }
  }
  const int64_t rows = height < 0 ? -int64_t(height) : height;
  // The size is computed in 64 bits, so 100000 x 100000 cannot overflow. It exceeds the limit of
  // 2^28 pixels and throws.
  if (width <= 0 || rows == 0 || int64_t(width) * rows > (int64_t(1) << 28)) {
    throw std::runtime_error("Bitmap has an invalid size");
  }
  const size_t rowBytes = size_t(width) * 4;
  // Dividing the available bytes by the row size avoids multiplying. For example, width 100 gives
  // 400-byte rows, so 50 rows need 20000 bytes after offBits.
  if (offBits > bytes.size() || (bytes.size() - offBits) / rowBytes < size_t(rows)) {
    throw std::runtime_error("Bitmap is cut short");
  }
  bitmap.SetSize(width, int32_t(rows));
  for (int64_t row = 0; row < rows; ++row) {
    // Rows run bottom to top unless the height is negative.
    const int64_t y = height < 0 ? row : rows - 1 - row;
    std::memcpy(bitmap.ScanLine(int32_t(y)), bytes.data() + offBits + size_t(row) * rowBytes, rowBytes);
  }
  return true;
}

void LoadPicture(const std::string& path, TBitmap32& bitmap) {
  const std::string bytes = ReadWholeFile(path);
  // A true result means the BMP was read fully. False means the file is left to gdk-pixbuf, which
  // reads the path again.
  if (ReadBitmap32(bytes, bitmap)) return;
  LoadThroughPixbuf(path, bitmap);
}

}  // namespace hk
