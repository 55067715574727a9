/*
 * Tests the favourites folder, which stores each favourite as an internet shortcut file, and the
 * tree view that shows such a folder and asks the browser to navigate when a shortcut is
 * activated.
 */
#include "FavoritesFolder.h"
#include "FavoritesListView.h"

#include "TempFolder.h"
#include "WebTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hk {
namespace {

TEST(FavoritesFolder, AddsInternetShortcutsAndReadsThemBack) {
  test::TempFolder root;
  const FavoritesFolder favorites(root / "Favorites");
  const auto path = favorites.Add("Harbor: news/today", "http://example.org/news?a=1,b=2");
  ASSERT_TRUE(path);
  // A '/' in the title becomes '_' in the file name, while ':' and spaces stay; the URL is written
  // unchanged.
  EXPECT_EQ(*path, root / "Favorites/Harbor: news_today.url");
  EXPECT_EQ(test::ReadFile(*path), "[InternetShortcut]\nURL=http://example.org/news?a=1,b=2\n");
  EXPECT_EQ(FavoritesFolder::ReadShortcut(*path), "http://example.org/news?a=1,b=2");
  EXPECT_FALSE(favorites.Add("", "http://example.org/"));
  test::WriteFile(root / "not a shortcut.url", "[Other]\nURL=x\n");
  // A file without an [InternetShortcut] section is not read as a shortcut.
  EXPECT_FALSE(FavoritesFolder::ReadShortcut(root / "not a shortcut.url"));
}

TEST(FavoritesFolder, ListsSubfoldersFirstThenShortcutsByName) {
  test::TempFolder root;
  const FavoritesFolder favorites(root.path());
  favorites.Add("beta", "http://b/");
  favorites.Add("Alpha", "http://a/");
  std::filesystem::create_directories(root / "Work");
  test::WriteFile(root / "readme.txt", "not a favourite");
  test::WriteFile(root / "Shouted.URL", "[InternetShortcut]\nURL=http://s/\n");
  std::vector<std::string> names;
  for (const auto& entry : FavoritesFolder::List(root.path())) names.push_back(entry.name + (entry.folder ? "/" : ""));
  // Folders come first, then shortcuts sorted without regard to case. The .URL extension matches
  // in any case and is dropped, and other files are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Work/", "Alpha", "beta", "Shouted"}));
}

TEST(FavoritesListView, ShowsTheFolderTreeAndNavigatesOnActivation) {
  test::TempFolder root;
  const FavoritesFolder favorites(root.path());
  favorites.Add("Home", "http://127.0.0.1:9/home");
  FavoritesFolder(root / "Work").Add("Tracker", "http://127.0.0.1:9/tracker");
  test::WebTestWindow w;
  std::vector<std::string> asked;
  // Each navigation request is recorded and then cancelled, so no page is loaded.
  w.Browser().Events().beforeNavigate.connect([&](BeforeNavigateArgs& args) {
    asked.push_back(args.url);
    args.cancel = true;
  });
  FavoritesListView list(w.Browser(), favorites);
  auto model = list.Model();
  const auto& columns = list.GetColumns();
  // The top level holds the Work folder, listed first, and Home.
  ASSERT_EQ(model->children().size(), 2u);
  const auto work = model->children()[0];
  EXPECT_EQ(Glib::ustring(work[columns.name]), "Work");
  EXPECT_TRUE(bool(work[columns.folder]));
  ASSERT_EQ(work.children().size(), 1u);
  EXPECT_EQ(Glib::ustring(work.children()[0][columns.url]), "http://127.0.0.1:9/tracker");

  list.Activate(model->get_path(work.children()[0]));
  list.Activate(model->get_path(model->children()[1]));
  list.Activate(model->get_path(work));  // a folder opens, it does not navigate
  EXPECT_EQ(asked, (std::vector<std::string>{"http://127.0.0.1:9/tracker", "http://127.0.0.1:9/home"}));

  favorites.Add("Later", "http://127.0.0.1:9/later");
  list.Refresh();
  // Refresh rereads the folder, which now holds Work, Home and Later.
  EXPECT_EQ(model->children().size(), 3u);
}

}  // namespace
}  // namespace hk
