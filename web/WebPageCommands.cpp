/*
 * The page commands of one browser: clipboard, saving as MHTML, printing, page setup, properties,
 * find, options and zoom. Most do nothing while the browser has no address. The commands own one
 * reference each to the print settings and page setup, which carry from print to print and are
 * replaced by a dialog's choices. Saves report their end to a callback, and prints report theirs
 * through printFinished_.
 */
#include "WebPageCommands.h"

#include "WebBrowser.h"
#include "WebFindBar.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>

namespace hk {
namespace {

// Page margins of 0.75 inch on every side, portrait.
constexpr double kMarginMm = 19.05;

GtkPageSetup* DefaultPageSetup() {
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(setup, kMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, kMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, kMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, kMarginMm, GTK_UNIT_MM);
  return setup;
}

std::string Text(const char* text) { return text ? text : ""; }

// One print's end, reported to the commands that started it while they exist. The print
// operation owns it and drops it when the operation goes.
struct PrintJob {
  // finished carries true unless a "failed" signal came first.
  sigc::signal<void(bool)> finished;
  bool failed = false;

  // The job moves into the operation's data, whose destroy function deletes it, so the raw pointer
  // given to the signals lives as long as the operation.
  static void Attach(WebKitPrintOperation* operation, std::unique_ptr<PrintJob> job) {
    PrintJob* raw = job.release();
    g_object_set_data_full(G_OBJECT(operation), "hk-print-job", raw,
                           [](gpointer data) { std::unique_ptr<PrintJob> drop(static_cast<PrintJob*>(data)); });
    g_signal_connect(operation, "failed", G_CALLBACK(OnFailed), raw);
    g_signal_connect(operation, "finished", G_CALLBACK(OnFinished), raw);
  }
  static void OnFailed(WebKitPrintOperation*, GError*, PrintJob* job) { job->failed = true; }
  // Dropping the creation reference here lets the operation go, and with it the job.
  static void OnFinished(WebKitPrintOperation* operation, PrintJob* job) {
    job->finished.emit(!job->failed);
    g_object_unref(operation);  // the reference of webkit_print_operation_new
  }
};

}  // namespace

WebPageCommands::WebPageCommands(WebBrowser& browser)
    : browser_(browser), printSettings_(gtk_print_settings_new()), pageSetup_(DefaultPageSetup()) {}

WebPageCommands::~WebPageCommands() {
  g_object_unref(printSettings_);
  g_object_unref(pageSetup_);
}

// An empty address means no page is loaded.
bool WebPageCommands::HasDocument() const { return !browser_.LocationURL().empty(); }

void WebPageCommands::Copy() {
  if (HasDocument()) webkit_web_view_execute_editing_command(browser_.View(), WEBKIT_EDITING_COMMAND_COPY);
}

void WebPageCommands::SelectAll() {
  if (HasDocument()) webkit_web_view_execute_editing_command(browser_.View(), WEBKIT_EDITING_COMMAND_SELECT_ALL);
}

void WebPageCommands::SaveAs(Gtk::Window* parent) {
  if (!HasDocument()) return;
  Gtk::FileChooserDialog dialog("Save as", Gtk::FILE_CHOOSER_ACTION_SAVE);
  if (parent) dialog.set_transient_for(*parent);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_Save", Gtk::RESPONSE_OK);
  dialog.set_do_overwrite_confirmation(true);
  std::string name = browser_.LocationName();
  // A "/" would split the name into directories: a title "A/B" is offered as "A_B.mht".
  std::replace(name.begin(), name.end(), '/', '_');
  dialog.set_current_name((name.empty() ? std::string("page") : name) + ".mht");
  if (dialog.run() == Gtk::RESPONSE_OK) SaveTo(dialog.get_filename());
}

// With no document, done is called at once with false. Otherwise the callback goes to the heap and
// is taken back into a unique_ptr in the completion, so it is deleted after running; an empty done
// is skipped.
void WebPageCommands::SaveTo(const std::string& path, std::function<void(bool)> done) {
  if (!HasDocument()) {
    if (done) done(false);
    return;
  }
  GFile* file = g_file_new_for_path(path.c_str());
  // The engine owns the callback until it reports the end.
  auto finish = std::make_unique<std::function<void(bool)>>(std::move(done));
  webkit_web_view_save_to_file(
      browser_.View(), file, WEBKIT_SAVE_MODE_MHTML, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(bool)>> finish(static_cast<std::function<void(bool)>*>(data));
        const bool saved = webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        if (*finish) (*finish)(saved);
      },
      finish.release());
  g_object_unref(file);
}

// Without a dialog, the current settings print at once. With one, printing keeps the chosen
// settings: a new reference is taken on each before the old one is released.
void WebPageCommands::RunPrint(Gtk::Window* parent, bool withDialog) {
  if (!HasDocument()) return;
  WebKitPrintOperation* operation = webkit_print_operation_new(browser_.View());
  webkit_print_operation_set_print_settings(operation, printSettings_);
  webkit_print_operation_set_page_setup(operation, pageSetup_);
  auto job = std::make_unique<PrintJob>();
  // The job's end is re-emitted on this object's printFinished_.
  job->finished.connect(printFinished_.make_slot());
  PrintJob::Attach(operation, std::move(job));
  if (!withDialog) {
    webkit_print_operation_print(operation);
    return;
  }
  const WebKitPrintOperationResponse response =
      webkit_print_operation_run_dialog(operation, parent ? parent->gobj() : nullptr);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    // The printer and page setup chosen in the dialog stay for the next prints.
    g_object_unref(printSettings_);
    printSettings_ = GTK_PRINT_SETTINGS(g_object_ref(webkit_print_operation_get_print_settings(operation)));
    g_object_unref(pageSetup_);
    pageSetup_ = GTK_PAGE_SETUP(g_object_ref(webkit_print_operation_get_page_setup(operation)));
  } else {
    // Cancelled: the operation never finishes, so it goes here, and its job with it.
    g_object_unref(operation);
  }
}

void WebPageCommands::Print() { RunPrint(nullptr, false); }

void WebPageCommands::PrintWithDialog(Gtk::Window* parent) { RunPrint(parent, true); }

// The dialog returns a page setup this object then owns, and it replaces the old one.
void WebPageCommands::PageSetup(Gtk::Window* parent) {
  if (!HasDocument()) return;
  GtkPageSetup* chosen = gtk_print_run_page_setup_dialog(parent ? parent->gobj() : nullptr, pageSetup_, printSettings_);
  g_object_unref(pageSetup_);
  pageSetup_ = chosen;
}

// Type and size stay blank without a main resource or response, and a length of 0 leaves the size
// blank. 5120 gives "5120 bytes".
std::string WebPageCommands::PropertiesText() const {
  std::string type, size;
  if (WebKitWebResource* resource = webkit_web_view_get_main_resource(browser_.View())) {
    if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
      type = Text(webkit_uri_response_get_mime_type(response));
      const guint64 length = webkit_uri_response_get_content_length(response);
      if (length > 0) size = std::to_string(length) + " bytes";
    }
  }
  return "Title: " + browser_.LocationName() + "\nAddress: " + browser_.LocationURL() + "\nType: " + type +
         "\nSize: " + size;
}

void WebPageCommands::Properties(Gtk::Window* parent) {
  if (!HasDocument()) return;
  Gtk::MessageDialog dialog("Properties", false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_CLOSE);
  if (parent) dialog.set_transient_for(*parent);
  dialog.set_title("Properties");
  dialog.set_secondary_text(PropertiesText());
  dialog.run();
}

void WebPageCommands::Find() {
  if (HasDocument()) browser_.FindBar().Open();
}

void WebPageCommands::Options(Gtk::Window* parent) {
  WebKitSettings* settings = webkit_web_view_get_settings(browser_.View());
  Gtk::Dialog dialog("Options", true);
  if (parent) dialog.set_transient_for(*parent);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_OK", Gtk::RESPONSE_OK);
  struct Option {
    const char* label;
    const char* property;
  };
  static constexpr Option kOptions[] = {
      {"Load images", "auto-load-images"},
      {"Run scripts", "enable-javascript"},
      {"Play videos and sounds", "enable-media"},
  };
  // The check buttons are owned here while the dialog runs and follow the order of kOptions, so
  // index i pairs each box with its property. Only OK writes all three back; any other answer
  // leaves the settings as they were.
  std::vector<std::unique_ptr<Gtk::CheckButton>> boxes;
  for (const Option& option : kOptions) {
    gboolean on = FALSE;
    g_object_get(settings, option.property, &on, nullptr);
    auto box = std::make_unique<Gtk::CheckButton>(option.label);
    box->set_active(on);
    dialog.get_content_area()->pack_start(*box, Gtk::PACK_SHRINK);
    boxes.push_back(std::move(box));
  }
  dialog.show_all_children();
  if (dialog.run() != Gtk::RESPONSE_OK) return;
  for (size_t i = 0; i < boxes.size(); ++i)
    g_object_set(settings, kOptions[i].property, static_cast<gboolean>(boxes[i]->get_active()), nullptr);
}

// Out-of-range levels are stored clamped. Only text is scaled, and each level adds 0.25 to the
// factor: level 2 gives 1.0.
void WebPageCommands::Zoom(int level) {
  zoomLevel_ = std::clamp(level, kZoomMin, kZoomMax);
  webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(browser_.View()), TRUE);
  webkit_web_view_set_zoom_level(browser_.View(), 0.5 + 0.25 * zoomLevel_);
}

}  // namespace hk
