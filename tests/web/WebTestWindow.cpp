/*
 * Builds a shown top-level GTK window around one WebBrowser and turns each browser event into a
 * text line appended to a log. Tests can then wait on those lines and compare them in order. Every
 * wait spins the GTK main loop through RunUntil until a condition holds or time runs out. Load,
 * WaitForLog and WaitForTitle return that outcome, while Eval reports a timeout as a test failure.
 * ElementCenter combines coordinates measured by script with the view's on-screen origin, so
 * XInput can click the real pixels.
 */
#include "WebTestWindow.h"

#include "GtkTest.h"
#include "XInput.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>

namespace hk::test {

// The comma expression calls InitGtk before window_ is constructed. This works because gtkStarted_
// is declared first and members are initialised in declaration order.
WebTestWindow::WebTestWindow(WebBrowser* relatedTo, int width, int height) : gtkStarted_((InitGtk(), true)) {
  // relatedTo lets a popup's browser be made related to its opener's.
  browser_ = std::make_unique<WebBrowser>(relatedTo);
  window_.set_default_size(width, height);
  window_.move(0, 0);
  window_.add(*browser_);
  window_.show_all();
  WebBrowserEvents& events = browser_->Events();
  // Each handler holds a copy of this lambda, which captures only this, so every event appends to
  // the same log.
  auto add = [this](std::string line) { log_.push_back(std::move(line)); };
  events.beforeNavigate.connect([add](BeforeNavigateArgs& a) { add("before " + a.url + " [" + a.targetFrameName + "]"); });
  events.titleChange.connect([add](const std::string& t) { add("title " + t); });
  events.statusTextChange.connect([add](const std::string& t) { add("status " + t); });
  events.commandStateChange.connect([add](int c, bool on) {
    // Any command other than kCommandBack is logged as forward.
    add(std::string(c == kCommandBack ? "back " : "forward ") + (on ? "on" : "off"));
  });
  events.navigateComplete.connect([add](const std::string& u) { add("navigated " + u); });
  events.documentComplete.connect([add](const std::string& u) { add("complete " + u); });
  events.newWindow.connect([add](NewWindowArgs& a) { add("newwindow " + a.url + " [" + a.targetFrameName + "]"); });
  events.windowSetLeft.connect([add](int v) { add("left " + std::to_string(v)); });
  events.windowSetTop.connect([add](int v) { add("top " + std::to_string(v)); });
  events.windowSetWidth.connect([add](int v) { add("width " + std::to_string(v)); });
  events.windowSetHeight.connect([add](int v) { add("height " + std::to_string(v)); });
  events.toolBar.connect([add](bool on) { add(std::string("toolbar ") + (on ? "on" : "off")); });
  events.clientToHostWindow.connect([add](int w, int h) { add("client " + std::to_string(w) + "x" + std::to_string(h)); });
  events.scriptError.connect([add](const ScriptErrorArgs& e) { add("scripterror " + e.message); });
  events.closeQuery.connect([add] { add("close"); });
  // Waits until the window is mapped, so no test measures positions or sends input before it is on
  // screen.
  RunUntil([this] { return window_.get_mapped(); });
}

// browser_ is declared after window_, so it is destroyed first. Removing it here means the window
// no longer holds it as a child when that happens.
WebTestWindow::~WebTestWindow() { window_.remove(); }

bool WebTestWindow::WaitForLog(const std::string& line) {
  return RunUntil([&] { return std::find(log_.begin(), log_.end(), line) != log_.end(); });
}

// Only lines added after the navigation starts count, so an older 'complete' line from a previous
// page does not end the wait. A load that never completes times out and gives false.
bool WebTestWindow::Load(const std::string& url) {
  const size_t start = log_.size();
  browser_->Navigate2(url);
  return RunUntil([&] {
    return std::any_of(log_.begin() + static_cast<long>(start), log_.end(),
                       [](const std::string& line) { return line.rfind("complete ", 0) == 0; });
  });
}

bool WebTestWindow::WaitForTitle(const std::string& title) {
  return RunUntil([&] { return browser_->LocationName() == title; });
}

std::string WebTestWindow::Eval(const std::string& script) {
  struct Result {
    bool done = false;
    std::string text;
  } result;
  // The nulls after the -1 length are the world name, source URI and cancellable. The callback
  // writes into the stack object result, which is read only after the wait below sees done.
  webkit_web_view_evaluate_javascript(
      browser_->View(), script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* async, gpointer data) {
        auto* out = static_cast<Result*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), async, &error);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          // A value is converted to its string form, so a number 3 gives "3". A failure is
          // reported as "error: " followed by the message.
          out->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        } else {
          out->text = std::string("error: ") + (error ? error->message : "");
          g_clear_error(&error);
        }
        out->done = true;
      },
      &result);
  EXPECT_TRUE(RunUntil([&] { return result.done; })) << script;
  return result.text;
}

void WebTestWindow::ElementCenter(const std::string& selector, int& rootX, int& rootY) {
  // The selector is pasted inside single quotes in the script, so it must not contain one. The
  // rounded coordinates are in CSS pixels relative to the viewport.
  const std::string point = Eval("(function(){const r=document.querySelector('" + selector +
                                 "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                 "Math.round(r.top+r.height/2);})()");
  const auto comma = point.find(',');
  ASSERT_NE(comma, std::string::npos) << point;
  int originX = 0, originY = 0;
  // This is the origin of the view's GDK window. For a widget without its own window, that window
  // belongs to a parent, so the allocation offset is added.
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(browser_->View())), &originX, &originY);
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(browser_->View()), &allocation);
  if (!gtk_widget_get_has_window(GTK_WIDGET(browser_->View()))) {
    originX += allocation.x;
    originY += allocation.y;
  }
  // For example, the point "100,30" with origin (8,40) gives root (108,70).
  rootX = originX + std::stoi(point.substr(0, comma));
  rootY = originY + std::stoi(point.substr(comma + 1));
}

void WebTestWindow::Click(const std::string& selector) {
  int x = 0, y = 0;
  ElementCenter(selector, x, y);
  ClickAt(x, y);
}

}  // namespace hk::test
