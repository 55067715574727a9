#pragma once

#include "ScriptBridgeHandler.h"
#include "WebBrowserEvents.h"

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserStyleSheet WebKitUserStyleSheet;
typedef struct _WebKitBackForwardListItem WebKitBackForwardListItem;

namespace hk {

class ScriptBridgeChannel;
class WebFindBar;
class WebPageCommands;

// The embedded browser control: a GTK widget around a WebKit web view that offers navigation,
// the page events, a few settings, the page commands and the plumbing of the script bridge.
// Every event is raised synchronously on the GTK thread (see WebBrowserEvents).
class WebBrowser : public Gtk::Box {
 public:
  // A browser meant to receive a new window of relatedTo's pages (NewWindowAnswer::LoadInto)
  // must be constructed with it: the engine keeps both in one process.
  explicit WebBrowser(WebBrowser* relatedTo = nullptr);
  ~WebBrowser() override;
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  WebKitWebView* View() const { return view_; }
  WebBrowserEvents& Events() { return events_; }
  WebPageCommands& Commands() { return *commands_; }
  WebFindBar& FindBar() { return *findBar_; }

  // Navigation. Navigate2 takes an address, a local path or a "javascript:" text, which runs
  // in the page; before-navigate is raised inside the call for every navigation that starts
  // here, so a handler can cancel it before anything loads.
  void Navigate2(const std::string& address);
  void GoBack();
  void GoForward();
  void GoHome();
  void GoSearch();
  void Refresh2();
  void Stop();
  void SetHomePage(std::string address) { homePage_ = std::move(address); }
  void SetSearchPage(std::string address) { searchPage_ = std::move(address); }
  const std::string& HomePage() const { return homePage_; }
  const std::string& SearchPage() const { return searchPage_; }
  std::string LocationURL() const;
  std::string LocationName() const;  // the page title, or the address of a page without one
  bool CanGoBack() const;
  bool CanGoForward() const;

  // Settings. The user agent is the engine's own followed by a blank and the token.
  void SetUserAgentToken(const std::string& token);
  std::string UserAgent() const;
  void SetScrollBars(bool on);
  bool ScrollBars() const { return scrollBars_; }
  // Without new windows a page's request for one is refused without an event.
  void SetAllowNewWindows(bool allow) { allowNewWindows_ = allow; }
  bool AllowNewWindows() const { return allowNewWindows_; }

  // The script bridge: pages whose address the rule trusts reach the handler through
  // window.external; no other page or frame does.
  void SetScriptBridge(ScriptBridgeTrust trust, ScriptBridgeHandler* handler);

 private:
  void Connect();
  void StartLoad(const std::string& uri);
  void GoToHistoryItem(WebKitBackForwardListItem* item);
  bool RaiseBeforeNavigate(const std::string& url, const std::string& targetFrame);
  void UpdateCommandState();
  void RaiseGeometry();

  // The engine's signal handlers, typed, in the source file.
  friend struct WebBrowserSignals;

  WebKitWebView* view_ = nullptr;
  WebBrowser* relatedTo_ = nullptr;
  WebBrowserEvents events_;
  std::unique_ptr<ScriptBridgeChannel> bridge_;
  std::unique_ptr<WebFindBar> findBar_;
  std::unique_ptr<WebPageCommands> commands_;
  WebKitUserStyleSheet* noScrollSheet_ = nullptr;
  std::string homePage_ = "about:blank";
  std::string searchPage_ = "about:blank";
  std::string defaultUserAgent_;
  // A navigation that started here and already had its before-navigate event.
  std::optional<std::string> approved_;
  std::pair<std::string, std::string> newWindowTarget_;  // address and target name
  std::string lastStatus_;
  bool provisional_ = false;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool scrollBars_ = true;
  bool allowNewWindows_ = true;
  int geometry_[4] = {0, 0, 0, 0};
};

}  // namespace hk
