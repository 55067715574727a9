#pragma once

#include "WebBrowser.h"

#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

namespace hk::test {

// A shown top-level window holding one browser, with helpers that wait for its events.
// Every event the browser raises is also written to Log() as "event value" lines, in order.
class WebTestWindow {
 public:
  explicit WebTestWindow(WebBrowser* relatedTo = nullptr, int width = 640, int height = 480);
  ~WebTestWindow();

  WebBrowser& Browser() { return *browser_; }
  Gtk::Window& Window() { return window_; }
  std::vector<std::string>& Log() { return log_; }

  // Navigates and waits for the document to complete; false on timeout.
  bool Load(const std::string& url);
  bool WaitForLog(const std::string& line);
  bool WaitForTitle(const std::string& title);
  // Runs a script in the page and gives its result as text.
  std::string Eval(const std::string& script);
  // The centre of the element that the CSS selector finds, in root window coordinates.
  void ElementCenter(const std::string& selector, int& rootX, int& rootY);
  // A real click on the element's centre.
  void Click(const std::string& selector);

 private:
  bool gtkStarted_;  // GTK starts before the window is made
  Gtk::Window window_;
  std::unique_ptr<WebBrowser> browser_;
  std::vector<std::string> log_;
};

}  // namespace hk::test
