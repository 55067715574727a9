#pragma once

#include <string>

namespace hk {

// Remembers the process's current folder and makes it current again when the guard goes, if
// it has changed meanwhile. Starting a program from its own folder changes the current folder
// for the duration of the start only.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard();
  ~CurrentFolderGuard();
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

  const std::string& Remembered() const { return remembered_; }
  // Makes folder current; false when it cannot be entered.
  bool Change(const std::string& folder);

 private:
  std::string remembered_;
};

// The process's current folder, without a trailing "/".
std::string CurrentFolder();

}  // namespace hk
