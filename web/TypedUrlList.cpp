/*
 * Keeps the typed addresses newest first, at most kMaxEntries of them, in the TypedURLs settings
 * key as values Url1, Url2 and so on.
 */
#include "TypedUrlList.h"

#include "SettingsKey.h"

#include <algorithm>

namespace hk {
namespace {

constexpr const char* kKey = "TypedURLs";

// Numbering starts at 1: index 0 is "Url1".
std::string ValueName(std::size_t index) { return "Url" + std::to_string(index + 1); }

}  // namespace

void TypedUrlList::Load() {
  entries_.clear();
  const auto key = SettingsKey::Open(kKey, false);
  if (!key) return;
  for (std::size_t i = 0; i < kMaxEntries; ++i) {
    const auto address = key->ReadText(ValueName(i));
    // Missing or empty values are skipped, so stored Url1 and Url3 load as two consecutive
    // entries.
    if (address && !address->empty()) entries_.push_back(*address);
  }
}

void TypedUrlList::Add(const std::string& address) {
  if (address.empty()) return;
  // Removing any earlier copy keeps each address once; past kMaxEntries the oldest falls off the
  // end.
  entries_.erase(std::remove(entries_.begin(), entries_.end(), address), entries_.end());
  entries_.insert(entries_.begin(), address);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

bool TypedUrlList::Save() const {
  auto key = SettingsKey::Open(kKey, true);
  if (!key) return false;
  std::vector<std::pair<std::string, std::string>> values;
  // Entries are written as Url1 upward in list order, so the newest is Url1.
  for (std::size_t i = 0; i < entries_.size(); ++i) values.emplace_back(ValueName(i), entries_[i]);
  return key->ReplaceAll(values);
}

}  // namespace hk
