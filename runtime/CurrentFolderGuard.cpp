#include "CurrentFolderGuard.h"

#include <unistd.h>

#include <glib.h>

namespace hk {

std::string CurrentFolder() {
  gchar* folder = g_get_current_dir();
  std::string result(folder);
  g_free(folder);
  return result;
}

CurrentFolderGuard::CurrentFolderGuard() : remembered_(CurrentFolder()) {}

CurrentFolderGuard::~CurrentFolderGuard() {
  if (CurrentFolder() != remembered_ && ::chdir(remembered_.c_str()) != 0) {
    // The remembered folder has gone away; there is nothing better to return to.
  }
}

bool CurrentFolderGuard::Change(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

}  // namespace hk
