/*
 * Stores favourites as key files with an InternetShortcut group and a URL key, one per ".url"
 * file, under a folder created on demand with owner-only permissions. Add turns a name into a file
 * name and writes the file; AddWithDialog asks for the name, then calls Add. ReadShortcut and List
 * read a folder back for display, List putting subfolders before shortcuts.
 */
#include "FavoritesFolder.h"

#include "KUtilities.h"
#include "ShellOpen.h"
#include "TextCase.h"

#include <glib.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <filesystem>

namespace hk {
namespace {

constexpr const char* kGroup = "InternetShortcut";
constexpr std::string_view kExtension = ".url";

std::string SafeFileName(const std::string& name) {
  // Dot names would mean the folder itself or its parent, so they become "_"; slashes, NUL and
  // line breaks are replaced one by one, so "a/b" becomes "a_b".
  if (name == "." || name == "..") return "_";
  std::string safe;
  for (const char c : name) safe += (c == '/' || c == '\0' || c == '\n' || c == '\r') ? '_' : c;
  return safe;
}

bool EndsWithUrlExtension(const std::string& name) {
  // The name must be longer than the extension, so a file named only ".url" is not taken; the case
  // test accepts "News.URL".
  return name.size() > kExtension.size() &&
         SameTextIgnoringCase(name.substr(name.size() - kExtension.size()), std::string(kExtension));
}

}  // namespace

FavoritesFolder::FavoritesFolder() : folder_(ShellFolder(1)) {}
FavoritesFolder::FavoritesFolder(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> FavoritesFolder::Add(const std::string& name, const std::string& url) const {
  const std::string fileName = SafeFileName(name);
  // The file name is empty only for an empty name; an empty folder would put the file at the root.
  if (fileName.empty() || folder_.empty()) return std::nullopt;
  if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) return std::nullopt;
  const std::string path = folder_ + "/" + fileName + std::string(kExtension);
  GKeyFile* file = g_key_file_new();
  g_key_file_set_string(file, kGroup, "URL", url.c_str());
  // An existing file of that name is overwritten; the error detail is dropped, so a failure shows
  // only as nullopt.
  const bool saved = g_key_file_save_to_file(file, path.c_str(), nullptr);
  g_key_file_free(file);
  if (!saved) return std::nullopt;
  return path;
}

bool FavoritesFolder::AddWithDialog(Gtk::Window* parent, const std::string& url, const std::string& title) const {
  Gtk::Dialog dialog("Add Favorite", true);
  if (parent) dialog.set_transient_for(*parent);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_Add", Gtk::RESPONSE_OK);
  dialog.set_default_response(Gtk::RESPONSE_OK);
  Gtk::Label label("Name:");
  Gtk::Entry entry;
  entry.set_text(title.empty() ? url : title);
  // Enter in the name field triggers the default response, so it adds just as the Add button does.
  entry.set_activates_default(true);
  dialog.get_content_area()->pack_start(label, Gtk::PACK_SHRINK);
  dialog.get_content_area()->pack_start(entry, Gtk::PACK_SHRINK);
  dialog.show_all_children();
  // Cancel or closing the window returns false without writing anything.
  if (dialog.run() != Gtk::RESPONSE_OK) return false;
  return Add(entry.get_text(), url).has_value();
}

bool FavoritesFolder::Organize() const {
  if (folder_.empty() || g_mkdir_with_parents(folder_.c_str(), 0700) != 0) return false;
  return OpenWithDefaultApplication(folder_);
}

std::optional<std::string> FavoritesFolder::ReadShortcut(const std::string& path) {
  GKeyFile* file = g_key_file_new();
  std::optional<std::string> url;
  // A file that does not parse, or lacks the group or the URL key, yields nothing; the value is
  // copied before g_free.
  if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
    if (gchar* value = g_key_file_get_string(file, kGroup, "URL", nullptr)) {
      url = value;
      g_free(value);
    }
  }
  g_key_file_free(file);
  return url;
}

std::vector<FavoritesFolder::Entry> FavoritesFolder::List(const std::string& folder) {
  std::vector<Entry> entries;
  std::error_code error;
  // On an unreadable or missing folder the error overload yields no entries instead of throwing.
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // is_directory follows links, but symlinks are excluded, so a linked folder is neither listed
    // nor descended into by recursive readers.
    if (item.is_directory(error) && !item.is_symlink(error))
      entries.push_back({name, item.path().string(), true});
    else if (item.is_regular_file(error) && EndsWithUrlExtension(name))
      entries.push_back({name.substr(0, name.size() - kExtension.size()), item.path().string(), false});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // When exactly one of the two is a folder, a comes first only if it is that one; within a
    // group, names compare after case folding.
    if (a.folder != b.folder) return a.folder;
    return FoldCase(a.name) < FoldCase(b.name);
  });
  return entries;
}

}  // namespace hk
