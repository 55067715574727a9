/*
 * Turns a "|"-separated filter text into FileFilterEntry lists and builds a GTK open dialog from
 * them. The constructor parses the filter once; CreateDialog adds one Gtk::FileFilter per entry,
 * with each pattern rewritten by CaseInsensitivePattern so that matching ignores case. Execute
 * runs the dialog modally and passes the chosen name through WithDefaultExtension.
 */
#include "FileOpenDialog.h"

#include <glib.h>
#include <gtkmm/filefilter.h>

#include <cctype>

namespace hk {
namespace {

// Only blanks and tabs are stripped, and a text of nothing but these gives "". Example: " *.htm "
// gives first 1 and last 5, so the result is "*.htm".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Every separator starts a new part, so empty parts are kept: "a||b" gives "a", "", "b", and ""
// gives one empty part. For the last part the length is npos - start, which substr clips to the
// end of the text.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilterEntry> entries;
  if (filter.empty()) return entries;
  const std::vector<std::string> parts = Split(filter, '|');
  // Parts are taken in description and pattern pairs, and the i + 1 < size test drops an odd
  // trailing part. Example: "A|*.a|B" splits into three parts and gives only entry A.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry entry{parts[i], {}};
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      std::string trimmed = Trim(pattern);
      // Empty patterns, as from "*.a;;*.b" or a trailing ";", are skipped. An entry whose patterns
      // are all empty is still kept, with no patterns.
      if (!trimmed.empty()) entry.patterns.push_back(std::move(trimmed));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Each letter becomes a bracket class of its lower and upper form. Every other character, glob
// characters included, passes through unchanged.
std::string CaseInsensitivePattern(const std::string& pattern) {
  std::string out;
  for (const char c : pattern) {
    // The cast to unsigned char is needed because isalpha, tolower and toupper are undefined for
    // negative values other than EOF.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

FileOpenDialog::FileOpenDialog(std::string title, std::string defaultExtension, std::string filter)
    : title_(std::move(title)), defaultExtension_(std::move(defaultExtension)), filters_(ParseFileFilter(filter)) {}

std::unique_ptr<Gtk::FileChooserDialog> FileOpenDialog::CreateDialog(Gtk::Window* parent) const {
  auto dialog = std::make_unique<Gtk::FileChooserDialog>(title_, Gtk::FILE_CHOOSER_ACTION_OPEN);
  if (parent) dialog->set_transient_for(*parent);
  dialog->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog->add_button("_Open", Gtk::RESPONSE_OK);
  // Activating a file gives RESPONSE_OK, the only response Execute accepts.
  dialog->set_default_response(Gtk::RESPONSE_OK);
  for (const FileFilterEntry& entry : filters_) {
    auto filter = Gtk::FileFilter::create();
    filter->set_name(entry.description);
    for (const std::string& pattern : entry.patterns) filter->add_pattern(CaseInsensitivePattern(pattern));
    dialog->add_filter(filter);
  }
  return dialog;
}

std::optional<std::string> FileOpenDialog::Execute(Gtk::Window* parent) const {
  auto dialog = CreateDialog(parent);
  // Every other response, closing the window included, counts as cancel.
  if (dialog->run() != Gtk::RESPONSE_OK) return std::nullopt;
  const std::string chosen = dialog->get_filename();
  if (chosen.empty()) return std::nullopt;
  return WithDefaultExtension(chosen);
}

std::string FileOpenDialog::WithDefaultExtension(const std::string& fileName) const {
  // A name that already exists on disk is returned as chosen, so an existing file without an
  // extension is opened rather than a name that does not exist.
  if (defaultExtension_.empty() || g_file_test(fileName.c_str(), G_FILE_TEST_EXISTS)) return fileName;
  const auto slash = fileName.rfind('/');
  const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  // Only the last path component is checked, so a dot in a folder name does not count. Example
  // with "txt": "/home/a.b/notes" becomes "/home/a.b/notes.txt".
  if (base.find('.') != std::string::npos) return fileName;
  return fileName + "." + defaultExtension_;
}

}  // namespace hk
