#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextCase.h"

namespace hk {

// An ordered list of (name, item) pairs whose names compare without regard to case; a name may
// be entered more than once and the first entry wins. Entries are only appended. The items are
// referred to, not owned. A folded-name index keeps look-ups fast in large projects.
template <class T>
class NameRegistry {
 public:
  struct Entry {
    std::string name;
    T* item;
  };

  void Add(std::string name, T& item) {
    first_.try_emplace(FoldCase(name), &item);
    entries_.push_back({std::move(name), &item});
  }

  T* Find(std::string_view name) const {
    const auto found = first_.find(FoldCase(name));
    return found == first_.end() ? nullptr : found->second;
  }

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, T*> first_;
};

}  // namespace hk
