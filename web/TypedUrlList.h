#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hk {

// The addresses typed into address bars, most recent first, at most 25, kept in the settings
// key "TypedURLs" as the values Url1 to Url25.
class TypedUrlList {
 public:
  static constexpr std::size_t kMaxEntries = 25;

  // Reads Url1, Url2, ... Url25, skipping missing and empty values.
  void Load();
  // Puts the address at the top; an earlier copy of it leaves its place.
  void Add(const std::string& address);
  // Writes the list back, most recent first; false when the key cannot be written.
  bool Save() const;

  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace hk
