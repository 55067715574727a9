/*
 * Ties a GTK search bar to the view's find controller. Each change of the entry searches afresh,
 * Enter and the arrow buttons step through the matches, and the controller's found and not-found
 * signals write the result label. Leaving search mode, by Close or by the bar's own keys and close
 * button, finishes the search.
 */
#include "WebFindBar.h"

#include <webkit2/webkit2.h>

namespace hk {
namespace {

// Case-insensitive and wrapping at the ends; at most 1000 matches are counted.
constexpr guint kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
constexpr guint kMaxMatches = 1000;

}  // namespace

struct WebFindBarSignals {
  static void Found(WebKitFindController*, guint matches, WebFindBar* self) { self->ShowResult(matches, true); }
  static void NotFound(WebKitFindController*, WebFindBar* self) { self->ShowResult(0, false); }
};

WebFindBar::WebFindBar(WebKitWebView* view) : finder_(webkit_web_view_get_find_controller(view)) {
  previous_.set_tooltip_text("Previous match");
  next_.set_tooltip_text("Next match");
  box_.pack_start(entry_);
  box_.pack_start(previous_, Gtk::PACK_SHRINK);
  box_.pack_start(next_, Gtk::PACK_SHRINK);
  box_.pack_start(result_, Gtk::PACK_SHRINK);
  add(box_);
  connect_entry(entry_);
  set_show_close_button(true);
  show_all_children();

  entry_.signal_search_changed().connect([this] { Find(entry_.get_text()); });
  entry_.signal_activate().connect([this] { FindNext(); });
  previous_.signal_clicked().connect([this] { FindPrevious(); });
  next_.signal_clicked().connect([this] { FindNext(); });
  property_search_mode_enabled().signal_changed().connect([this] {
    if (!get_search_mode()) webkit_find_controller_search_finish(finder_);
  });

  g_signal_connect(finder_, "found-text", G_CALLBACK(WebFindBarSignals::Found), this);
  g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(WebFindBarSignals::NotFound), this);
}

// Removes the handlers carrying this bar, so no later search result reaches it.
WebFindBar::~WebFindBar() { g_signal_handlers_disconnect_by_data(finder_, this); }

void WebFindBar::Open() {
  show();
  set_search_mode(true);
  entry_.grab_focus();
}

void WebFindBar::Close() { set_search_mode(false); }

void WebFindBar::Find(const std::string& text) {
  if (entry_.get_text() != text) entry_.set_text(text);  // the entry's change searches again
  // An empty text ends the search and blanks the label instead of searching for nothing.
  if (text.empty()) {
    webkit_find_controller_search_finish(finder_);
    result_.set_text("");
    return;
  }
  webkit_find_controller_search(finder_, text.c_str(), kFindOptions, kMaxMatches);
}

void WebFindBar::FindNext() { webkit_find_controller_search_next(finder_); }

void WebFindBar::FindPrevious() { webkit_find_controller_search_previous(finder_); }

// 1 gives "1 match" and 3 gives "3 matches"; a failure shows "Not found".
void WebFindBar::ShowResult(unsigned matches, bool found) {
  if (!found)
    result_.set_text("Not found");
  else
    result_.set_text(std::to_string(matches) + (matches == 1 ? " match" : " matches"));
}

}  // namespace hk
