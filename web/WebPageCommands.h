#pragma once

#include <gtkmm/window.h>
#include <sigc++/signal.h>

#include <functional>
#include <string>
#include <utility>

typedef struct _GtkPrintSettings GtkPrintSettings;
typedef struct _GtkPageSetup GtkPageSetup;

namespace hk {

class WebBrowser;

// The page commands of a browser: editing, saving, printing, page setup, properties, find,
// options and zoom. A command is skipped while no page is loaded. Print settings and the
// page setup chosen in the dialogs are kept for later prints of this browser.
class WebPageCommands {
 public:
  // Zoom levels with their range; level 2 is the normal size, each step a quarter more or less
  // text size (0.5, 0.75, 1.0, 1.25, 1.5).
  static constexpr int kZoomMin = 0;
  static constexpr int kZoomMax = 4;

  explicit WebPageCommands(WebBrowser& browser);
  ~WebPageCommands();
  WebPageCommands(const WebPageCommands&) = delete;
  WebPageCommands& operator=(const WebPageCommands&) = delete;

  bool HasDocument() const;

  void Copy();
  void SelectAll();
  // Asks for a file name, then saves the page with its resources as one MHTML file.
  void SaveAs(Gtk::Window* parent);
  void SaveTo(const std::string& path, std::function<void(bool saved)> done = {});
  // Prints at once with the kept settings; PrintWithDialog shows the print dialog first.
  void Print();
  void PrintWithDialog(Gtk::Window* parent);
  void PageSetup(Gtk::Window* parent);
  void Properties(Gtk::Window* parent);
  // Title, address, type and size of the page, one per line, as the properties dialog shows.
  std::string PropertiesText() const;
  void Find();
  void Options(Gtk::Window* parent);

  std::pair<int, int> ZoomRange() const { return {kZoomMin, kZoomMax}; }
  // Clamps the level into the range and zooms the page's text.
  void Zoom(int level);
  int ZoomLevel() const { return zoomLevel_; }

  GtkPrintSettings* PrintSettings() const { return printSettings_; }
  GtkPageSetup* PageSetupData() const { return pageSetup_; }
  // Raised when a print has been handed to the printer (true) or has failed (false).
  sigc::signal<void(bool printed)>& signal_print_finished() { return printFinished_; }

 private:
  void RunPrint(Gtk::Window* parent, bool withDialog);

  WebBrowser& browser_;
  GtkPrintSettings* printSettings_;
  GtkPageSetup* pageSetup_;
  int zoomLevel_ = 2;
  sigc::signal<void(bool)> printFinished_;
};

}  // namespace hk
