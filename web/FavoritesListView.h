#pragma once

#include "FavoritesFolder.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treestore.h>
#include <gtkmm/treeview.h>

#include <string>

namespace hk {

class WebBrowser;

// The favourites list beside a browser: the Favorites folder as a tree of subfolders and
// shortcuts, flat, with a hand cursor and an underline on the entry under the pointer. A
// single click on a shortcut navigates the browser to its address.
class FavoritesListView : public Gtk::ScrolledWindow {
 public:
  FavoritesListView(WebBrowser& browser, FavoritesFolder folder = FavoritesFolder());

  // Reads the folder again (also done whenever the list is shown).
  void Refresh();
  // Navigates the browser as a click on the row does.
  void Activate(const Gtk::TreeModel::Path& path);
  Glib::RefPtr<Gtk::TreeStore> Model() const { return store_; }

  struct Columns : Gtk::TreeModelColumnRecord {
    Columns() {
      add(name);
      add(url);
      add(folder);
    }
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> url;
    Gtk::TreeModelColumn<bool> folder;
  };
  const Columns& GetColumns() const { return columns_; }

 private:
  void Fill(const std::string& folder, const Gtk::TreeNodeChildren* parent);
  bool OnMotion(GdkEventMotion* event);
  bool OnLeave(GdkEventCrossing* event);
  void SetHot(const Gtk::TreeModel::Path& path);

  WebBrowser& browser_;
  FavoritesFolder folder_;
  Columns columns_;
  Glib::RefPtr<Gtk::TreeStore> store_;
  Gtk::TreeView tree_;
  Gtk::CellRendererText nameCell_;
  Gtk::TreeModel::Path hot_;
};

}  // namespace hk
