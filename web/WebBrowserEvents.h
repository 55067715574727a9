#pragma once

#include <sigc++/signal.h>

#include <string>

namespace hk {

class WebBrowser;

// A navigation about to start. Setting cancel stops it before anything is requested.
struct BeforeNavigateArgs {
  std::string url;
  std::string targetFrameName;  // the frame a link or form names as its target; usually empty
  bool cancel = false;
};

// What becomes of a page's request for a new window.
enum class NewWindowAnswer {
  SystemBrowser,  // the default: the desktop's default browser opens the address
  Cancel,         // nothing opens
  LoadHere,       // the address loads in the browser that raised the event
  LoadInto,       // the address loads in NewWindowArgs::into
};

struct NewWindowArgs {
  std::string url;
  std::string targetFrameName;
  NewWindowAnswer answer = NewWindowAnswer::SystemBrowser;
  // For LoadInto: a browser constructed as related to the one that raised the event (the
  // engine loads new windows only into such browsers; another one counts as Cancel).
  WebBrowser* into = nullptr;
};

struct ScriptErrorArgs {
  std::string message;
  std::string url;
  int line = 0;
  int column = 0;
};

// The command-state codes of back and forward availability.
constexpr int kCommandForward = 1;
constexpr int kCommandBack = 2;

// Every event of the browser control. All are raised on the GTK thread while the engine
// waits for the answer, so a handler's answer (cancel flags, the new-window answer, the sizes
// of clientToHostWindow) takes effect at once.
struct WebBrowserEvents {
  sigc::signal<void(BeforeNavigateArgs&)> beforeNavigate;
  sigc::signal<void(const std::string& title)> titleChange;
  // The address of the link under the pointer; empty when the pointer leaves the link.
  sigc::signal<void(const std::string& text)> statusTextChange;
  // kCommandForward or kCommandBack, and whether that way is open now.
  sigc::signal<void(int command, bool enabled)> commandStateChange;
  sigc::signal<void(const std::string& url)> navigateComplete;
  sigc::signal<void(const std::string& url)> documentComplete;
  sigc::signal<void(NewWindowArgs&)> newWindow;
  // A page's script or window features ask to move or size its window.
  sigc::signal<void(int)> windowSetLeft;
  sigc::signal<void(int)> windowSetTop;
  sigc::signal<void(int)> windowSetWidth;
  sigc::signal<void(int)> windowSetHeight;
  // The window opened for a page shows its toolbar, or asks to go full screen.
  sigc::signal<void(bool visible)> toolBar;
  sigc::signal<void(bool on)> fullScreen;
  // A new window's page size, which the handler may turn into a window size.
  sigc::signal<void(int& width, int& height)> clientToHostWindow;
  sigc::signal<void(const ScriptErrorArgs&)> scriptError;
  // A page asks to close its window; the control itself never closes.
  sigc::signal<void()> closeQuery;
};

}  // namespace hk
