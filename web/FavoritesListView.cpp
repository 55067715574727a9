/*
 * Shows the favourites folder as a tree store filled recursively from FavoritesFolder::List, each
 * row holding a name, an address and a folder flag. A single click toggles a folder or passes the
 * address to the browser's Navigate2. Pointer motion tracks the hot row, which sets the cursor and
 * the underline drawn by the cell data function. Refresh rebuilds the store and clears the hot
 * row, whose path no longer means the same row.
 */
#include "FavoritesListView.h"

#include "WebBrowser.h"

#include <gdkmm/cursor.h>

namespace hk {

FavoritesListView::FavoritesListView(WebBrowser& browser, FavoritesFolder folder)
    : browser_(browser), folder_(std::move(folder)), store_(Gtk::TreeStore::create(columns_)) {
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  set_shadow_type(Gtk::SHADOW_NONE);
  tree_.set_model(store_);
  tree_.set_headers_visible(false);
  tree_.set_activate_on_single_click(true);
  auto* column = Gtk::manage(new Gtk::TreeViewColumn("Favorites"));
  column->pack_start(nameCell_);
  column->add_attribute(nameCell_.property_text(), columns_.name);
  column->set_cell_data_func(nameCell_, [this](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
    // Only a shortcut under the pointer is underlined; folders still get the pointer cursor from
    // SetHot.
    const bool hot = !hot_.empty() && store_->get_path(row) == hot_ && !(*row)[columns_.folder];
    nameCell_.property_underline() = hot ? Pango::UNDERLINE_SINGLE : Pango::UNDERLINE_NONE;
  });
  tree_.append_column(*column);
  // Motion and leave events must be enabled on the tree for the hot-row handlers to receive them.
  tree_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
  tree_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &FavoritesListView::OnMotion), false);
  tree_.signal_leave_notify_event().connect(sigc::mem_fun(*this, &FavoritesListView::OnLeave), false);
  tree_.signal_row_activated().connect([this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) { Activate(path); });
  // The list is read again on every map, so changes made in the file manager show when the list
  // reappears.
  signal_map().connect([this] { Refresh(); });
  add(tree_);
  tree_.show();
  Refresh();
}

void FavoritesListView::Refresh() {
  store_->clear();
  hot_.clear();
  Fill(folder_.Path(), nullptr);
}

void FavoritesListView::Fill(const std::string& folder, const Gtk::TreeNodeChildren* parent) {
  for (const FavoritesFolder::Entry& entry : FavoritesFolder::List(folder)) {
    std::string url;
    if (!entry.folder) {
      const auto read = FavoritesFolder::ReadShortcut(entry.path);
      // Shortcut files that cannot be read are left out rather than shown without an address.
      if (!read) continue;
      url = *read;
    }
    Gtk::TreeModel::Row row = *(parent ? store_->append(*parent) : store_->append());
    row[columns_.name] = entry.name;
    row[columns_.url] = url;
    row[columns_.folder] = entry.folder;
    // Recursion into each subfolder; List leaves symlinked folders out, so links cannot make it
    // loop.
    if (entry.folder) Fill(entry.path, &row.children());
  }
}

void FavoritesListView::Activate(const Gtk::TreeModel::Path& path) {
  Gtk::TreeModel::iterator row = store_->get_iter(path);
  if (!row) return;
  // A folder row toggles its expansion instead of navigating.
  if ((*row)[columns_.folder]) {
    if (tree_.row_expanded(path))
      tree_.collapse_row(path);
    else
      tree_.expand_row(path, false);
    return;
  }
  browser_.Navigate2(Glib::ustring((*row)[columns_.url]));
}

bool FavoritesListView::OnMotion(GdkEventMotion* event) {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* column = nullptr;
  int cellX = 0, cellY = 0;
  if (tree_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, column, cellX, cellY))
    SetHot(path);
  else
    SetHot(Gtk::TreeModel::Path());
  // False lets the tree's own motion handling continue.
  return false;
}

bool FavoritesListView::OnLeave(GdkEventCrossing*) {
  SetHot(Gtk::TreeModel::Path());
  return false;
}

void FavoritesListView::SetHot(const Gtk::TreeModel::Path& path) {
  // Skips resetting the cursor and redrawing while the pointer stays on the same row.
  if (path == hot_) return;
  hot_ = path;
  if (auto window = tree_.get_bin_window()) {
    // A null cursor restores the window's default.
    window->set_cursor(hot_.empty() ? Glib::RefPtr<Gdk::Cursor>()
                                    : Gdk::Cursor::create(tree_.get_display(), "pointer"));
  }
  tree_.queue_draw();
}

}  // namespace hk
