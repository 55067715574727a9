/*
 * Wraps one WebKit web view in a vertical GTK box, with the find bar above it, and turns the
 * engine's signals into the control's events through the static handlers of WebBrowserSignals.
 * Navigations started here (Navigate2 and the history moves) raise before-navigate themselves and
 * leave their address in approved_, so the engine's next policy decision for it passes without a
 * second event. Navigations a page starts are put to before-navigate inside DecidePolicy.
 * provisional_ holds back history reports between a load's start and its commit or failure. Every
 * handler gets this browser as data, and the destructor disconnects them by it.
 */
#include "WebBrowser.h"

#include "ScriptBridgeChannel.h"
#include "ShellOpen.h"
#include "WebAddress.h"
#include "WebFindBar.h"
#include "WebPageCommands.h"

#include <webkit2/webkit2.h>

namespace hk {
namespace {

// Must match the messageHandlers name in kScriptErrorScript and the signal detail used in Connect,
// or no error reaches ScriptError.
constexpr const char* kScriptErrorChannel = "hkScriptError";

// Reports the page's uncaught script errors; they are never shown to the user.
constexpr const char* kScriptErrorScript = R"JS(window.addEventListener('error', function (e) {
  try {
    window.webkit.messageHandlers.hkScriptError.postMessage(
      [String(e.message), String(e.filename || ''), e.lineno | 0, e.colno | 0]);
  } catch (ignored) {}
});)JS";

// Without scroll bars the top document neither shows bars nor scrolls by them.
constexpr const char* kNoScrollSheet =
    "html, body { overflow: hidden !important; }\n"
    "::-webkit-scrollbar { display: none !important; }\n";

// Engine getters can return null; this gives an empty string instead, so no std::string is built
// from a null pointer.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

// The engine's signals, each handed to the browser that connected it.
struct WebBrowserSignals {
  // Returning FALSE leaves the decision to the engine's default handling; TRUE means it was used
  // or ignored here.
  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               WebBrowser* self) {
    // Responses only inform the bridge, and only the main frame's main resource does so, with the
    // address that answered.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (webkit_response_policy_decision_is_main_frame_main_resource(response))
        self->bridge_->OnMainResponse(
            Text(webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response))));
      return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // Only this decision knows the target that a link or form named; the window itself is
      // asked for right after it.
      self->newWindowTarget_ = {uri, Text(webkit_navigation_action_get_frame_name(action))};
      return FALSE;
    }
    if (self->approved_ && *self->approved_ == uri) {
      self->approved_.reset();
      return FALSE;
    }
    // Reloads and server redirects continue a navigation that was announced already.
    const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
    if (kind == WEBKIT_NAVIGATION_TYPE_RELOAD || kind == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED ||
        webkit_navigation_action_is_redirect(action))
      return FALSE;
    // Anything else a page starts is put to before-navigate with its target frame's name, and the
    // handler's answer is applied at once.
    if (self->RaiseBeforeNavigate(uri, Text(webkit_navigation_action_get_frame_name(action))))
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent loadEvent, WebBrowser* self) {
    const std::string uri = Text(webkit_web_view_get_uri(view));
    switch (loadEvent) {
      case WEBKIT_LOAD_STARTED:
        self->provisional_ = true;  // also set where a history navigation starts here
        self->bridge_->OnLoadStarted();
        break;
      // Dropping the approval at every commit keeps an unused one from letting a later navigation
      // to the same address skip before-navigate. navigateComplete is emitted before any
      // commandStateChange of this load.
      case WEBKIT_LOAD_COMMITTED:
        self->provisional_ = false;
        self->approved_.reset();
        self->bridge_->OnCommitted(uri);
        self->events_.navigateComplete.emit(uri);
        self->UpdateCommandState();
        break;
      case WEBKIT_LOAD_FINISHED:
        self->provisional_ = false;
        self->events_.documentComplete.emit(uri);
        break;
      case WEBKIT_LOAD_REDIRECTED:
        break;
    }
  }

  // A failure ends the provisional phase as a commit does: it clears the approval and reports the
  // back and forward state held back meanwhile.
  static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, WebBrowser* self) {
    self->provisional_ = false;
    self->approved_.reset();
    self->UpdateCommandState();
    return FALSE;  // the engine shows its error page
  }

  // LocationName reports the address when the new title is empty.
  static void Title(WebKitWebView*, GParamSpec*, WebBrowser* self) {
    self->events_.titleChange.emit(self->LocationName());
  }

  // Only links give text. lastStatus_ keeps moves within one link, or over anything that isn't a
  // link, from raising the event again.
  static void MouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, WebBrowser* self) {
    const std::string text = webkit_hit_test_result_context_is_link(hit) ? Text(webkit_hit_test_result_get_link_uri(hit)) : "";
    if (text == self->lastStatus_) return;
    self->lastStatus_ = text;
    self->events_.statusTextChange.emit(text);
  }

  static void HistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, WebBrowser* self) {
    // During a load the change is reported after navigate-complete, at the commit.
    if (!self->provisional_) self->UpdateCommandState();
  }

  // Returns the view the engine should load the new window into, or null for none. The remembered
  // target name is used only when its address matches this request, and it is cleared either way
  // so it cannot stick to a later window.
  static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, WebBrowser* self) {
    if (!self->allowNewWindows_) return nullptr;
    NewWindowArgs args;
    args.url = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    if (self->newWindowTarget_.first == args.url) args.targetFrameName = self->newWindowTarget_.second;
    self->newWindowTarget_ = {};
    self->events_.newWindow.emit(args);
    switch (args.answer) {
      case NewWindowAnswer::Cancel:
        return nullptr;
      case NewWindowAnswer::LoadHere:
        self->Navigate2(args.url);
        return nullptr;
      case NewWindowAnswer::LoadInto:
        // The engine accepts only a view related to this one, so any other answer browser, or
        // none, opens nothing.
        if (args.into && args.into->relatedTo_ == self) return GTK_WIDGET(args.into->view_);
        return nullptr;
      case NewWindowAnswer::SystemBrowser:
        if (!args.url.empty() && args.url != "about:blank") OpenWithDefaultApplication(args.url);
        return nullptr;
    }
    return nullptr;
  }

  // Emitted on the new window's view, so after LoadInto these events come from the receiving
  // browser's own handlers. Sizes are reported only when both are positive.
  static void ReadyToShow(WebKitWebView* view, WebBrowser* self) {
    WebKitWindowProperties* properties = webkit_web_view_get_window_properties(view);
    self->events_.toolBar.emit(webkit_window_properties_get_toolbar_visible(properties));
    GdkRectangle geometry{};
    webkit_window_properties_get_geometry(properties, &geometry);
    if (geometry.width > 0 && geometry.height > 0) self->events_.clientToHostWindow.emit(geometry.width, geometry.height);
    if (webkit_window_properties_get_fullscreen(properties)) self->events_.fullScreen.emit(true);
  }

  // Each geometry change of the window properties goes to RaiseGeometry, which reports only the
  // parts that changed.
  static void Geometry(WebKitWindowProperties*, GParamSpec*, WebBrowser* self) { self->RaiseGeometry(); }

  static gboolean FullScreen(WebKitWebView*, WebBrowser* self, bool on) {
    // With a handler the owner decides what full screen means; without one the engine's own
    // behaviour stays.
    if (self->events_.fullScreen.empty()) return FALSE;
    // Returning TRUE keeps the engine from changing full screen on its own.
    self->events_.fullScreen.emit(on);
    return TRUE;
  }
  static gboolean EnterFullScreen(WebKitWebView* view, WebBrowser* self) { return FullScreen(view, self, true); }
  static gboolean LeaveFullScreen(WebKitWebView* view, WebBrowser* self) { return FullScreen(view, self, false); }

  // Only asks the owner; nothing is closed or destroyed here.
  static void Close(WebKitWebView*, WebBrowser* self) { self->events_.closeQuery.emit(); }

  // Rebuilds the four-part array from kScriptErrorScript and ignores anything that isn't an array.
  // Each part fetched by index is a new reference, released after reading, and each converted
  // string is freed once it is copied.
  static void ScriptError(WebKitUserContentManager*, WebKitJavascriptResult* result, WebBrowser* self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_array(value)) return;
    auto item = [value](guint index) { return jsc_value_object_get_property_at_index(value, index); };
    auto text = [&](guint index) {
      JSCValue* part = item(index);
      gchar* chars = jsc_value_to_string(part);
      std::string s = Text(chars);
      g_free(chars);
      g_object_unref(part);
      return s;
    };
    auto number = [&](guint index) {
      JSCValue* part = item(index);
      const int n = jsc_value_to_int32(part);
      g_object_unref(part);
      return n;
    };
    self->events_.scriptError.emit(ScriptErrorArgs{text(0), text(1), number(2), number(3)});
  }
};

// The settings let scripts open windows without a user gesture and let media play without one. The
// default agent is read from these fresh settings before any token is added, so SetUserAgentToken
// always builds on the engine's own agent.
WebBrowser::WebBrowser(WebBrowser* relatedTo) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), relatedTo_(relatedTo) {
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "auto-load-images", TRUE, "enable-media", TRUE, "media-playback-requires-user-gesture", FALSE,
      "javascript-can-open-windows-automatically", TRUE, nullptr);
  defaultUserAgent_ = Text(webkit_settings_get_user_agent(settings));
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GObject* view = relatedTo
      ? G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedTo->view_, "settings", settings,
                              "user-content-manager", content, nullptr))
      : G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager", content, nullptr));
  // ref_sink makes the floating view a reference this browser owns until the destructor. The view
  // keeps the settings and content manager, so the local references can go.
  view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(view));
  g_object_unref(settings);
  g_object_unref(content);

  // The bridge and find bar need view_ already set. The find bar is packed first so it sits above
  // the page.
  bridge_ = std::make_unique<ScriptBridgeChannel>(view_);
  findBar_ = std::make_unique<WebFindBar>(view_);
  commands_ = std::make_unique<WebPageCommands>(*this);
  pack_start(*findBar_, Gtk::PACK_SHRINK);
  Gtk::Widget* viewWidget = Glib::wrap(GTK_WIDGET(view_));
  pack_start(*viewWidget, Gtk::PACK_EXPAND_WIDGET);
  viewWidget->show();
  Connect();
}

// Disconnects every handler carrying this browser on each object Connect used, before any member
// goes, so no engine signal reaches a destroyed browser.
WebBrowser::~WebBrowser() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_window_properties(view_), this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  commands_.reset();
  bridge_.reset();
  if (noScrollSheet_) webkit_user_style_sheet_unref(noScrollSheet_);
  g_object_unref(view_);
}

// G_CALLBACK drops the types, so each handler's parameters must match its signal. The error script
// is injected at document start into every frame, so errors in frames and in early scripts are
// reported too.
void WebBrowser::Connect() {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(WebBrowserSignals::DecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(WebBrowserSignals::LoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(WebBrowserSignals::LoadFailed), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(WebBrowserSignals::Title), this);
  g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(WebBrowserSignals::MouseTarget), this);
  g_signal_connect(view_, "create", G_CALLBACK(WebBrowserSignals::Create), this);
  g_signal_connect(view_, "ready-to-show", G_CALLBACK(WebBrowserSignals::ReadyToShow), this);
  g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(WebBrowserSignals::EnterFullScreen), this);
  g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(WebBrowserSignals::LeaveFullScreen), this);
  g_signal_connect(view_, "close", G_CALLBACK(WebBrowserSignals::Close), this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                   G_CALLBACK(WebBrowserSignals::HistoryChanged), this);
  g_signal_connect(webkit_web_view_get_window_properties(view_), "notify::geometry",
                   G_CALLBACK(WebBrowserSignals::Geometry), this);

  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  g_signal_connect(content, (std::string("script-message-received::") + kScriptErrorChannel).c_str(),
                   G_CALLBACK(WebBrowserSignals::ScriptError), this);
  webkit_user_content_manager_register_script_message_handler(content, kScriptErrorChannel);
  WebKitUserScript* errors = webkit_user_script_new(kScriptErrorScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, errors);
  webkit_user_script_unref(errors);
}

// With no handler connected, cancel stays false and every navigation goes ahead.
bool WebBrowser::RaiseBeforeNavigate(const std::string& url, const std::string& targetFrame) {
  BeforeNavigateArgs args{url, targetFrame, false};
  events_.beforeNavigate.emit(args);
  return !args.cancel;
}

void WebBrowser::StartLoad(const std::string& uri) {
  webkit_web_view_load_uri(view_, uri.c_str());
  // The engine's own spelling of the address, which its navigation decision will carry.
  approved_ = Text(webkit_web_view_get_uri(view_));
}

// A javascript: address runs in the current page with no before-navigate and no load;
// "javascript:alert(%22hi%22)" runs alert("hi"). Anything else is made a URI and loads only if
// before-navigate leaves it uncancelled.
void WebBrowser::Navigate2(const std::string& address) {
  if (auto script = ScriptOfAddress(address)) {
    webkit_web_view_evaluate_javascript(view_, script->c_str(), static_cast<gssize>(script->size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return;
  }
  const std::string uri = AddressToUri(address);
  if (RaiseBeforeNavigate(uri, "")) StartLoad(uri);
}

void WebBrowser::GoBack() {
  GoToHistoryItem(webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view_)));
}

void WebBrowser::GoForward() {
  GoToHistoryItem(webkit_back_forward_list_get_forward_item(webkit_web_view_get_back_forward_list(view_)));
}

// A null item, meaning there is nothing that way, does nothing. The approval is set before the
// engine is asked, so its decision for this address raises no second event.
void WebBrowser::GoToHistoryItem(WebKitBackForwardListItem* item) {
  if (!item) return;
  const std::string uri = Text(webkit_back_forward_list_item_get_uri(item));
  if (!RaiseBeforeNavigate(uri, "")) return;
  approved_ = uri;
  provisional_ = true;  // the history changes at once; it is reported after navigate-complete
  webkit_web_view_go_to_back_forward_list_item(view_, item);
}

// Both go through Navigate2 and so raise before-navigate. Until a page is set, they load
// about:blank.
void WebBrowser::GoHome() { Navigate2(homePage_); }
void WebBrowser::GoSearch() { Navigate2(searchPage_); }
// A reload raises no before-navigate, since DecidePolicy lets reloads pass.
void WebBrowser::Refresh2() { webkit_web_view_reload(view_); }
void WebBrowser::Stop() { webkit_web_view_stop_loading(view_); }

std::string WebBrowser::LocationURL() const { return Text(webkit_web_view_get_uri(view_)); }
std::string WebBrowser::LocationName() const {
  // A page without a title goes by its address.
  const std::string title = Text(webkit_web_view_get_title(view_));
  return title.empty() ? LocationURL() : title;
}
bool WebBrowser::CanGoBack() const { return webkit_web_view_can_go_back(view_); }
bool WebBrowser::CanGoForward() const { return webkit_web_view_can_go_forward(view_); }

// A flag is emitted only when it differs from its cached value, forward before back. Both start
// false, so the first time back becomes possible it raises (kCommandBack, true).
void WebBrowser::UpdateCommandState() {
  const bool forward = CanGoForward(), back = CanGoBack();
  if (forward != canGoForward_) {
    canGoForward_ = forward;
    events_.commandStateChange.emit(kCommandForward, forward);
  }
  if (back != canGoBack_) {
    canGoBack_ = back;
    events_.commandStateChange.emit(kCommandBack, back);
  }
}

// Example: going from {0,0,800,600} to {10,20,800,0} emits left 10 and top 20. The width is
// unchanged, and the height 0 is stored but not emitted.
void WebBrowser::RaiseGeometry() {
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view_), &geometry);
  const int now[4] = {geometry.x, geometry.y, geometry.width, geometry.height};
  sigc::signal<void(int)>* raise[4] = {&events_.windowSetLeft, &events_.windowSetTop, &events_.windowSetWidth,
                                       &events_.windowSetHeight};
  for (int i = 0; i < 4; ++i) {
    if (now[i] == geometry_[i]) continue;
    geometry_[i] = now[i];
    // A size of 0 means the page gave none.
    if (i < 2 || now[i] > 0) raise[i]->emit(now[i]);
  }
}

// Built from the default each time, so a new token replaces the old one instead of piling up. An
// empty token restores the engine's agent.
void WebBrowser::SetUserAgentToken(const std::string& token) {
  const std::string agent = token.empty() ? defaultUserAgent_ : defaultUserAgent_ + " " + token;
  webkit_settings_set_user_agent(webkit_web_view_get_settings(view_), agent.c_str());
}

std::string WebBrowser::UserAgent() const { return Text(webkit_settings_get_user_agent(webkit_web_view_get_settings(view_))); }

// The sheet is made once and kept. Turning bars off adds it for the top frame, and turning them on
// removes it. The early return keeps it from being added twice.
void WebBrowser::SetScrollBars(bool on) {
  if (on == scrollBars_) return;
  scrollBars_ = on;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  if (!noScrollSheet_)
    noScrollSheet_ = webkit_user_style_sheet_new(kNoScrollSheet, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  if (on)
    webkit_user_content_manager_remove_style_sheet(content, noScrollSheet_);
  else
    webkit_user_content_manager_add_style_sheet(content, noScrollSheet_);
}

void WebBrowser::SetScriptBridge(ScriptBridgeTrust trust, ScriptBridgeHandler* handler) {
  bridge_->Set(std::move(trust), handler);
}

}  // namespace hk
