#pragma once

#include <stdexcept>
#include <string>

#include "TBitmap32.h"

namespace hk {

// Reads a picture file into bitmap. A 32-bit Windows bitmap keeps its alpha channel; every
// other picture (any format the picture loader knows: Windows bitmaps, icons, JPEG, GIF, PNG …)
// gets alpha 255 in every pixel. Throws std::runtime_error when the file cannot be read.
void LoadPicture(const std::string& path, TBitmap32& bitmap);

// The pixels of a 32-bit Windows bitmap file held in bytes, alpha kept. False when bytes are
// no such file (another bit depth or compression included); throws when one is cut short.
bool ReadBitmap32(const std::string& bytes, TBitmap32& bitmap);

}  // namespace hk
