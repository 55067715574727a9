#pragma once

#include <gtkmm/window.h>

#include <optional>
#include <string>
#include <vector>

namespace hk {

// The user's favourites: Internet-shortcut files ("[InternetShortcut]" with "URL=") named
// "<name>.url" in the Favorites folder and its subfolders.
class FavoritesFolder {
 public:
  // The folder of shell folder 1 unless another is given.
  FavoritesFolder();
  explicit FavoritesFolder(std::string folder);

  const std::string& Path() const { return folder_; }

  // Writes the shortcut "<name>.url" (an existing one of that name is replaced) and returns
  // its path. Characters that cannot stand in a file name become "_"; an empty name fails.
  std::optional<std::string> Add(const std::string& name, const std::string& url) const;
  // Asks for the name, proposing the page title, then adds; true when added.
  bool AddWithDialog(Gtk::Window* parent, const std::string& url, const std::string& title) const;
  // Opens the folder in the desktop's file manager, making it first when it is missing.
  bool Organize() const;

  // The address of a shortcut file; nothing when the file is no Internet shortcut.
  static std::optional<std::string> ReadShortcut(const std::string& path);

  // One entry of the folder: a subfolder or a shortcut.
  struct Entry {
    std::string name;  // shown name: the file name without ".url"
    std::string path;
    bool folder = false;
  };
  // The entries of a folder, subfolders first, each group by name without regard to case.
  static std::vector<Entry> List(const std::string& folder);

 private:
  std::string folder_;
};

}  // namespace hk
