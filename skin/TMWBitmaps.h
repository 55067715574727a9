#pragma once

#include <string>
#include <vector>

#include "KMediaList.h"

namespace hk {

// The main window's bitmap cache: the names of the project's "Bitmaps" block, each picture
// loaded into the picture cache as soon as it is registered.
class TMWBitmaps {
 public:
  explicit TMWBitmaps(KMediaList& cache = MediaList()) : cache_(cache) {}

  // Registers the name once (letter case ignored) and returns its picture from the cache.
  TBitmap32& AddBitmap(const std::string& name);
  const std::vector<std::string>& Names() const { return names_; }

 private:
  KMediaList& cache_;
  std::vector<std::string> names_;
};

}  // namespace hk
