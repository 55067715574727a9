#pragma once

#include "ScriptBridgeHandler.h"

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitUserScript WebKitUserScript;

namespace hk {

// The plumbing of window.external for one browser view.
//
// Pages reach the owner's handler only through a script that defines window.external in the
// top frame of a trusted page. Its two methods call prompt() with a marker that carries a
// secret random to this view; the view's script-dialog signal answers such prompts at once,
// so MW2GetValue returns synchronously and both calls run in the order the page made them.
//
// Trust is checked twice: the script is added to the view only while a trusted page is about
// to load in the top frame (never into frames), and every call is refused unless it carries
// the secret and the top frame's committed page is trusted. A page that is not trusted, or a
// frame of another origin inside a trusted page, cannot read the secret, so faking the marker
// or calling prompt() itself gets null and nothing reaches the handler.
class ScriptBridgeChannel {
 public:
  explicit ScriptBridgeChannel(WebKitWebView* view);
  ~ScriptBridgeChannel();
  ScriptBridgeChannel(const ScriptBridgeChannel&) = delete;
  ScriptBridgeChannel& operator=(const ScriptBridgeChannel&) = delete;

  // Without both a rule and a handler no page gets the bridge.
  void Set(ScriptBridgeTrust trust, ScriptBridgeHandler* handler);

  // The top frame's load stages, reported by the browser.
  void OnLoadStarted();
  void OnMainResponse(const std::string& uri);
  void OnCommitted(const std::string& uri);

 private:
  bool IsTrusted(const std::string& uri) const;
  static int OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, void* self);
  bool Answer(WebKitScriptDialog* dialog);
  void Inject(bool on);

  WebKitWebView* view_;
  // The marker with this view's secret: what a call's prompt message starts with.
  std::string marker_;
  WebKitUserScript* script_ = nullptr;
  bool injected_ = false;
  ScriptBridgeTrust trust_;
  ScriptBridgeHandler* handler_ = nullptr;
  std::string committedUri_;
  bool committedTrusted_ = false;
};

}  // namespace hk
