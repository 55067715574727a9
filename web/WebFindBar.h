#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/searchbar.h>
#include <gtkmm/searchentry.h>

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFindController WebKitFindController;

namespace hk {

// The small find bar above a page: typing searches the page without regard to case, Enter and
// the arrow buttons go to the next and previous match, Escape closes the bar and clears the
// highlights. Hidden until opened.
class WebFindBar : public Gtk::SearchBar {
 public:
  explicit WebFindBar(WebKitWebView* view);
  ~WebFindBar() override;

  void Open();
  void Close();
  void Find(const std::string& text);
  void FindNext();
  void FindPrevious();
  // "3 matches", "Not found", or empty before a search.
  std::string ResultText() const { return result_.get_text(); }

 private:
  void ShowResult(unsigned matches, bool found);
  friend struct WebFindBarSignals;

  WebKitFindController* finder_;  // the view's, which lives as long as the view
  Gtk::Box box_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::SearchEntry entry_;
  Gtk::Button previous_{"\u25B2"};
  Gtk::Button next_{"\u25BC"};
  Gtk::Label result_;
};

}  // namespace hk
