/*
 * Tests the open-file dialog: parsing a filter string into description and pattern pairs,
 * case-insensitive matching of the GTK filters built from it, the modal Execute round trip driven
 * from a timer, and completion of bare names with the default extension. The GTK tests call
 * test::InitGtk first, while the extension test needs no display.
 */
#include "FileOpenDialog.h"

#include "GtkTest.h"
#include "TempFolder.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>

namespace hk {
namespace {

// Description and pattern fields alternate, separated by '|'. Patterns within one field are
// separated by ';' and may carry spaces. The PNG pattern is upper case so the case test can show
// it still matches lower-case names.
constexpr const char* kOpenFilter =
    "HTML-files|*.htm; *.html|Text-files|*.txt|JPEG-files|*.jpg; *.jpeg|GIF-files|*.gif|PNG-files|*.PNG|All files|*.*";

TEST(ParseFileFilter, ReadsDescriptionAndPatternPairs) {
  using E = FileFilterEntry;
  EXPECT_EQ(ParseFileFilter(kOpenFilter),
            (std::vector<E>{{"HTML-files", {"*.htm", "*.html"}},
                            {"Text-files", {"*.txt"}},
                            {"JPEG-files", {"*.jpg", "*.jpeg"}},
                            {"GIF-files", {"*.gif"}},
                            {"PNG-files", {"*.PNG"}},
                            {"All files", {"*.*"}}}));
  EXPECT_EQ(ParseFileFilter(""), std::vector<E>{});
  // A description with no pattern field after it yields no entry at all.
  EXPECT_EQ(ParseFileFilter("Lonely description"), std::vector<E>{});
  // Empty patterns between ";;" and surrounding spaces are dropped, and the trailing description
  // "B" without patterns is discarded.
  EXPECT_EQ(ParseFileFilter("A|*.a;;  *.b  |B"), (std::vector<E>{{"A", {"*.a", "*.b"}}}));
}

TEST(FileOpenDialog, PatternsMatchWithoutRegardToCase) {
  test::InitGtk();
  FileOpenDialog open("Open", "htm", kOpenFilter);
  auto dialog = open.CreateDialog(nullptr);
  const auto filters = dialog->list_filters();
  ASSERT_EQ(filters.size(), 6u);
  // Index 4 is the PNG entry, so the dialog's filters keep the order of the string.
  EXPECT_EQ(filters[4]->get_name(), "PNG-files");
  auto matches = [&](int index, const char* name) {
    // Only the display name is filled in, so the filter decides on the name alone.
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name;
    return gtk_file_filter_filter(filters[index]->gobj(), &info) != FALSE;
  };
  EXPECT_TRUE(matches(4, "logo.png"));
  EXPECT_TRUE(matches(4, "LOGO.PNG"));
  EXPECT_FALSE(matches(4, "logo.gif"));
  EXPECT_TRUE(matches(0, "Index.HTML"));
  EXPECT_TRUE(matches(0, "a.htm"));
  EXPECT_FALSE(matches(0, "a.txt"));
}

TEST(FileOpenDialog, ExecuteGivesTheChosenFileOrNothing) {
  test::InitGtk();
  test::TempFolder folder;
  test::WriteFile(folder / "page.html", "<p>hi</p>");
  FileOpenDialog open("Open", "htm", kOpenFilter);
  // Runs the same FileOpenDialog object twice, once confirmed and once cancelled.
  for (const bool confirm : {true, false}) {
    // The user's part, played from the loop that the modal dialog runs. The chooser takes a
    // file name asynchronously, so the answer waits until the name is selected.
    Glib::signal_timeout().connect(
        [&] {
          // The timer fires every 50 ms and stays connected while the lambda returns true. Until
          // the chooser is visible among the top-level windows, it returns true and tries again.
          for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
            auto* dialog = dynamic_cast<Gtk::FileChooserDialog*>(window);
            if (!dialog || !dialog->get_visible()) continue;
            EXPECT_EQ(dialog->get_title(), "Open");
            // The first tick sets the name and waits; a later tick answers only once get_filename
            // reports that name.
            if (dialog->get_filename() != folder / "page.html") {
              dialog->set_filename(folder / "page.html");
              return true;
            }
            dialog->response(confirm ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL);
            return false;
          }
          return true;
        },
        50);
    const auto chosen = open.Execute(nullptr);
    // Execute gives the path on OK and an empty result on cancel.
    if (confirm)
      EXPECT_EQ(chosen, folder / "page.html");
    else
      EXPECT_FALSE(chosen);
  }
}

TEST(FileOpenDialog, TheDefaultExtensionCompletesNamesWithoutOne) {
  test::TempFolder folder;
  test::WriteFile(folder / "README", "exists as written");
  FileOpenDialog open("Open", "htm", kOpenFilter);
  // "start" has no extension and gains ".htm". "start.txt" keeps its own extension. "README" has
  // no extension but exists as written, so it is left unchanged. An empty default extension leaves
  // every name as it is.
  EXPECT_EQ(open.WithDefaultExtension(folder / "start"), folder / "start.htm");
  EXPECT_EQ(open.WithDefaultExtension(folder / "start.txt"), folder / "start.txt");
  EXPECT_EQ(open.WithDefaultExtension(folder / "README"), folder / "README");
  EXPECT_EQ(FileOpenDialog("Open", "", "").WithDefaultExtension(folder / "x"), folder / "x");
}

}  // namespace
}  // namespace hk
