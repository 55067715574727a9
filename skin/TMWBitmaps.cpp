/*
 * Registers picture names once, ignoring letter case, and returns each name's cached picture.
 */
#include "TMWBitmaps.h"

#include <algorithm>

#include "TextCase.h"

namespace hk {

TBitmap32& TMWBitmaps::AddBitmap(const std::string& name) {
  // A known name still returns its picture.
  const bool known = std::any_of(names_.begin(), names_.end(),
                                 [&name](const std::string& n) { return SameTextIgnoringCase(n, name); });
  if (!known) names_.push_back(name);
  return cache_.GetPicture(name);
}

}  // namespace hk
