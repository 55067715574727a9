#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hk {

// One key of the per-user settings store that stands in for the registry: an INI file
// "<UserConfigFolder>/Tessaly/<name>.ini" whose values sit in one group. Every read opens the
// file anew and every write replaces the whole file atomically (a new file is written beside
// it and renamed over it), so a crash never leaves a half-written file and two keys opened on
// the same file never overwrite each other's values with stale copies.
class SettingsKey {
 public:
  // Nothing when the name is empty or holds "/" or when the key does not exist and create is
  // off; with create on, a missing key is made (folders and an empty file).
  static std::optional<SettingsKey> Open(const std::string& name, bool create);

  const std::string& FilePath() const { return path_; }

  // The text of a value; nothing when the value or the file is missing. The empty value name
  // is the key's unnamed value.
  std::optional<std::string> ReadText(const std::string& valueName) const;

  // Writes one value and saves; false when the file cannot be written.
  bool WriteText(const std::string& valueName, const std::string& text);

  // Replaces every value of the key with these, in this order, and saves.
  bool ReplaceAll(const std::vector<std::pair<std::string, std::string>>& values);

 private:
  explicit SettingsKey(std::string path) : path_(std::move(path)) {}

  std::string path_;
};

}  // namespace hk
