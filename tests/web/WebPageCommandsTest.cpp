/*
 * Exercises a WebBrowser's page commands against one loaded page whose text holds 'needle' in
 * three spellings. The commands covered are zoom, select and copy, find, save, print and
 * properties. Each fixture test gets a new window and waits for both the load and the title before
 * acting. The last test uses a window with nothing loaded.
 */
#include "WebPageCommands.h"

#include "GtkTest.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "WebFindBar.h"
#include "WebTestWindow.h"

#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <webkit2/webkit2.h>

namespace hk {
namespace {

using test::WebTestWindow;

test::TestHttpServer& Server() { return test::TestHttpServer::Shared(); }

class WebPageCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three spellings of needle let the find test prove that matching ignores case.
    Server().AddPage("/commands", "<title>Commands</title><p id=text>a needle, another Needle, NEEDLE</p>");
    ASSERT_TRUE(w_.Load(Server().Url("/commands")));
    ASSERT_TRUE(w_.WaitForTitle("Commands"));
  }
  WebPageCommands& Commands() { return w_.Browser().Commands(); }

  WebTestWindow w_;
};

TEST_F(WebPageCommandsTest, ZoomClampsToItsRange) {
  EXPECT_EQ(Commands().ZoomRange(), std::make_pair(0, 4));
  struct Case {
    int level, expected;
    double factor;
  };
  // Level maps to the factor 0.5 + 0.25 × level, so level 3 gives 1.25. Level 9 clamps to 4 (1.5)
  // and -3 clamps to 0 (0.5).
  for (const Case& c : {Case{2, 2, 1.0}, Case{0, 0, 0.5}, Case{4, 4, 1.5}, Case{9, 4, 1.5}, Case{-3, 0, 0.5},
                        Case{3, 3, 1.25}, Case{1, 1, 0.75}}) {
    Commands().Zoom(c.level);
    EXPECT_EQ(Commands().ZoomLevel(), c.expected) << c.level;
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(w_.Browser().View()), c.factor) << c.level;
  }
  // Zoom is expected to scale text only, per the view's settings.
  EXPECT_TRUE(webkit_settings_get_zoom_text_only(webkit_web_view_get_settings(w_.Browser().View())));
}

TEST_F(WebPageCommandsTest, SelectAllAndCopyPutThePageTextOnTheClipboard) {
  Commands().SelectAll();
  Commands().Copy();
  std::string copied;
  // The copy reaches the clipboard asynchronously, so the clipboard is polled until the copied
  // page text shows up.
  ASSERT_TRUE(test::RunUntil([&] {
    auto clipboard = Gtk::Clipboard::get();
    if (clipboard->wait_is_text_available()) copied = clipboard->wait_for_text();
    return copied.find("another Needle") != std::string::npos;
  })) << copied;
}

TEST_F(WebPageCommandsTest, FindCountsMatchesWithoutRegardToCase) {
  Commands().Find();
  EXPECT_TRUE(w_.Browser().FindBar().get_search_mode());
  w_.Browser().FindBar().Find("needle");
  // The find bar reports its count asynchronously. 'needle', 'Needle' and 'NEEDLE' make three
  // matches.
  ASSERT_TRUE(test::RunUntil([&] { return w_.Browser().FindBar().ResultText() == "3 matches"; }))
      << w_.Browser().FindBar().ResultText();
  w_.Browser().FindBar().Find("haystack");
  ASSERT_TRUE(test::RunUntil([&] { return w_.Browser().FindBar().ResultText() == "Not found"; }));
  w_.Browser().FindBar().Close();
  EXPECT_FALSE(w_.Browser().FindBar().get_search_mode());
}

TEST_F(WebPageCommandsTest, SaveWritesThePageAsMhtml) {
  test::TempFolder folder;
  bool done = false, saved = false;
  // The callback reports success once the asynchronous save has finished.
  Commands().SaveTo(folder / "page.mht", [&](bool ok) {
    saved = ok;
    done = true;
  });
  ASSERT_TRUE(test::RunUntil([&] { return done; }));
  ASSERT_TRUE(saved);
  const std::string mhtml = test::ReadFile(folder / "page.mht");
  EXPECT_NE(mhtml.find("MIME-Version"), std::string::npos);
  EXPECT_NE(mhtml.find("another Needle"), std::string::npos);
}

TEST_F(WebPageCommandsTest, PrintGoesToThePrinterWithoutADialog) {
  test::TempFolder folder;
  GtkPrintSettings* settings = Commands().PrintSettings();
  // Naming the print-to-file printer and a PDF URI in the temporary folder lets Print run without
  // a dialog and leaves a file to check.
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, ("file://" + folder.path() + "/page.pdf").c_str());
  std::optional<bool> printed;
  Commands().signal_print_finished().connect([&](bool ok) { printed = ok; });
  Commands().Print();
  // A longer wait limit is passed because printing finishes asynchronously.
  ASSERT_TRUE(test::RunUntil([&] { return printed.has_value(); }, 60000));
  EXPECT_TRUE(*printed);
  EXPECT_EQ(test::ReadFile(folder / "page.pdf").substr(0, 5), "%PDF-");
  // The page setup keeps 0.75 inch margins, portrait.
  EXPECT_DOUBLE_EQ(gtk_page_setup_get_top_margin(Commands().PageSetupData(), GTK_UNIT_MM), 19.05);
  EXPECT_EQ(gtk_page_setup_get_orientation(Commands().PageSetupData()), GTK_PAGE_ORIENTATION_PORTRAIT);
}

TEST_F(WebPageCommandsTest, PropertiesDescribeThePage) {
  const std::string text = Commands().PropertiesText();
  EXPECT_NE(text.find("Title: Commands\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Address: " + Server().Url("/commands") + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Type: text/html"), std::string::npos) << text;
}

// Without a document, Find leaves the find bar closed, and SaveTo calls its callback before
// returning, with false.
TEST(WebPageCommands, NothingHappensWithoutAPage) {
  WebTestWindow w;
  EXPECT_FALSE(w.Browser().Commands().HasDocument());
  w.Browser().Commands().Find();
  EXPECT_FALSE(w.Browser().FindBar().get_search_mode());
  bool done = false, saved = true;
  w.Browser().Commands().SaveTo("/nonexistent/x.mht", [&](bool ok) {
    saved = ok;
    done = true;
  });
  EXPECT_TRUE(done);
  EXPECT_FALSE(saved);
}

}  // namespace
}  // namespace hk
