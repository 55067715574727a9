#pragma once

#include <sigc++/connection.h>

#include <memory>
#include <string>
#include <vector>

#include "TBitmap32.h"

namespace hk {

// How often a cached picture was asked for since the last sweep.
struct KMediaCounter {
  int32_t Hits = 0;
};

// The process-wide picture cache. A picture is read the first time its name is asked for and
// handed out again for later requests of that name (letter case ignored); once a minute the
// entries asked for fewer than three times since the previous minute are dropped. A picture
// that cannot be found or read is replaced by the placeholder picture.
class KMediaList {
 public:
  static constexpr unsigned kSweepInterval = 60000;  // ms

  // Starts the sweep timer on the main loop.
  KMediaList();
  ~KMediaList();
  KMediaList(const KMediaList&) = delete;
  KMediaList& operator=(const KMediaList&) = delete;

  // Owned by the cache: read it at once or copy it; the next sweep may free it.
  TBitmap32& GetPicture(const std::string& name);

  void TimerTimer() { Sweep(); }
  void Sweep();
  void RemoveEntry(int32_t index);

  int32_t Count() const { return int32_t(entries_.size()); }
  // The first entry whose name equals name without regard to case, or -1.
  int32_t IndexOf(const std::string& name) const;
  const std::string& Names(int32_t index) const { return entries_[size_t(index)].Name; }
  KMediaCounter& Counters(int32_t index) { return entries_[size_t(index)].Counter; }

 private:
  struct Entry {
    std::string Name;
    std::unique_ptr<TBitmap32> Picture;
    KMediaCounter Counter;
  };
  std::vector<Entry> entries_;
  sigc::connection timer_;
};

KMediaList& MediaList();

}  // namespace hk
