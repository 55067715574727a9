#pragma once

#include "TBitmap32.h"

namespace hk {

// Holds the placeholder picture that stands in for every picture that cannot be read.
// Never shown; one per process.
class TKUForm {
 public:
  TKUForm();
  // 100 x 100, every pixel opaque.
  const TBitmap32& NoImage() const { return noImage_; }

 private:
  TBitmap32 noImage_;
};

TKUForm& KUForm();

}  // namespace hk
