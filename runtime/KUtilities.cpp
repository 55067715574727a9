/*
 * Keeps the process-wide work and base folders in function-local statics, which start empty on
 * first use. The user folders are derived from the XDG variables, falling back to HOME, and from
 * GLib's special directories. The references that WorkFolder and BaseFolder return show every
 * later Set call.
 */
#include "KUtilities.h"

#include <glib.h>

#include <cstdlib>

namespace hk {
namespace {

std::string& WorkFolderText() {
  static std::string folder;
  return folder;
}

std::string& BaseFolderText() {
  static std::string folder;
  return folder;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to GLib's idea of the home folder.
  if (home && *home) return home;
  return g_get_home_dir();
}

// An XDG base folder: the variable's value when it is an absolute path, else the default.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  // A relative value is ignored and the default below HOME is used instead.
  if (value && value[0] == '/') return value;
  return HomeFolder() + "/" + fallbackBelowHome;
}

std::string SpecialDir(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  return dir ? dir : "";
}

}  // namespace

const std::string& WorkFolder() { return WorkFolderText(); }
const std::string& BaseFolder() { return BaseFolderText(); }
void SetWorkFolder(std::string folder) { WorkFolderText() = std::move(folder); }
void SetBaseFolder(std::string folder) { BaseFolderText() = std::move(folder); }

std::string TempFolder() {
  std::string dir = g_get_tmp_dir();
  // This guarantees the trailing "/" that callers append names to.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string ProgramFilesFolder() { return UserDataFolder() + "/"; }

std::string ShellFolder(int index) {
  switch (index) {
    case 0: return SpecialDir(G_USER_DIRECTORY_DESKTOP);
    case 1: return UserDataFolder() + "/Favorites";
    case 2: return UserDataFolder() + "/fonts";
    case 4:
    // Programs (4) and Start Menu (7) share one folder.
    case 7: return UserDataFolder() + "/applications";
    case 8: return UserConfigFolder() + "/autostart";
    case 9: return SpecialDir(G_USER_DIRECTORY_TEMPLATES);
    default: return "";  // NetHood, Recent, SendTo have no counterpart here.
  }
}

std::string NextComponentName() {
  // The count runs from 1 over the whole process, so the first call gives "Moxweb1".
  static unsigned long count = 0;
  return "Moxweb" + std::to_string(++count);
}

std::string StripLastWord(const std::string& text) {
  const auto blank = text.rfind(' ');
  // Example: "a b c" gives "a b", and "abc" gives "".
  if (blank == std::string::npos) return "";
  return text.substr(0, blank);
}

}  // namespace hk
