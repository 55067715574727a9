#pragma once

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hk {

// One entry of a filter list: a description and the file patterns it shows.
struct FileFilterEntry {
  std::string description;
  std::vector<std::string> patterns;
  bool operator==(const FileFilterEntry&) const = default;
};

// Reads a filter text of description and pattern pairs separated by "|", where a pattern part
// may hold several patterns separated by ";" ("HTML-files|*.htm; *.html|All files|*.*").
// Blanks around patterns are dropped; a description without a pattern part is left out.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// The file-open dialog: a title, a default extension and a filter list. Patterns match without
// regard to case, as file names were matched where these filters were written.
class FileOpenDialog {
 public:
  FileOpenDialog(std::string title, std::string defaultExtension, std::string filter);

  // Shows the dialog modally; the chosen file name, or nothing when the user cancels.
  std::optional<std::string> Execute(Gtk::Window* parent) const;

  // The dialog as Execute shows it (for callers that run it themselves).
  std::unique_ptr<Gtk::FileChooserDialog> CreateDialog(Gtk::Window* parent) const;

  // The chosen name with the default extension added when the name has no extension and no
  // file of that name exists.
  std::string WithDefaultExtension(const std::string& fileName) const;

 private:
  std::string title_;
  std::string defaultExtension_;
  std::vector<FileFilterEntry> filters_;
};

// A glob pattern that matches without regard to case: "*.PNG" becomes "*.[pP][nN][gG]".
std::string CaseInsensitivePattern(const std::string& pattern);

}  // namespace hk
