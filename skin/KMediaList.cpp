/*
 * A picture cache of named entries searched linearly. GetPicture returns a hit or loads the file
 * and appends it. A repeating main-loop timer calls Sweep, which frees rarely used entries, so
 * references handed out live only until the next sweep.
 */
#include "KMediaList.h"

#include <glibmm/main.h>

#include <stdexcept>

#include "KUtilities.h"
#include "PictureLoader.h"
#include "ProjectFiles.h"
#include "TKUForm.h"
#include "TextCase.h"

namespace hk {
namespace {

void LoadNamedPicture(const std::string& name, TBitmap32& picture) {
  const auto path = FindProjectFile(name);
  // The message names the base folder and the picture that was asked for.
  if (!path) throw std::runtime_error(BaseFolder() + " + " + name + " notfound!");
  LoadPicture(*path, picture);
}

}  // namespace

KMediaList::KMediaList() {
  // The lambda returns true, which keeps the timeout repeating every kSweepInterval milliseconds.
  timer_ = Glib::signal_timeout().connect(
      [this] {
        TimerTimer();
        return true;
      },
      kSweepInterval);
}

// Disconnected so the timer never calls into a destroyed list.
KMediaList::~KMediaList() { timer_.disconnect(); }

int32_t KMediaList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (SameTextIgnoringCase(entries_[i].Name, name)) return int32_t(i);
  }
  return -1;
}

TBitmap32& KMediaList::GetPicture(const std::string& name) {
  const int32_t index = IndexOf(name);
  if (index >= 0) {
    Entry& entry = entries_[size_t(index)];
    ++entry.Counter.Hits;
    return *entry.Picture;
  }
  // Each picture is held by a unique_ptr, so a reference handed out earlier keeps its address when
  // the vector grows.
  auto picture = std::make_unique<TBitmap32>();
  try {
    LoadNamedPicture(name, *picture);
  } catch (const std::exception&) {
    // Shown to nobody: the placeholder stands in, and the entry keeps the failed name from
    // being retried until a sweep drops it.
    picture = std::make_unique<TBitmap32>();
    picture->Assign(KUForm().NoImage());
  }
  // A new entry starts with zero hits, because its first request is not counted.
  entries_.push_back({name, std::move(picture), {}});
  return *entries_.back().Picture;
}

void KMediaList::Sweep() {
  // Runs backwards so that erasing an entry does not shift the entries still to be visited.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    KMediaCounter& counter = entries_[size_t(i)].Counter;
    // An entry with 3 hits survives and starts the next minute at 0, while one with 2 hits is
    // erased.
    if (counter.Hits > 2) {
      counter.Hits = 0;
    } else {
      RemoveEntry(i);
    }
  }
}

void KMediaList::RemoveEntry(int32_t index) {
  if (index < 0) return;
  entries_.erase(entries_.begin() + index);
}

KMediaList& MediaList() {
  // Built on first use, so the sweep timer starts only when the cache is first needed.
  static KMediaList list;
  return list;
}

}  // namespace hk
