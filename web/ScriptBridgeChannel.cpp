/*
 * Gives pages a window.external object whose two methods reach the owner's handler through prompt
 * dialogs. The constructor builds a marker from a fixed prefix and 16 random bytes, embeds it in a
 * document-start user script and listens for the view's script-dialog signal. Load start removes
 * the script, a main response adds it back only for a trusted address, and commit records whether
 * the shown page is trusted. Answer replies only to the exact marker, a known kind and a trusted
 * committed page, with "R" plus the result or "E" plus an error message.
 */
#include "ScriptBridgeChannel.h"

#include <sys/random.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <exception>

namespace hk {
namespace {

constexpr std::string_view kMarker = "\x01hk-bridge:";

std::string RandomSecret() {
  unsigned char bytes[16] = {};
  size_t filled = 0;
  while (filled < sizeof bytes) {
    // Short reads and failed calls are retried until all 16 bytes are filled.
    const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) filled += static_cast<size_t>(got);
  }
  std::string hex;
  for (unsigned char b : bytes) {
    char pair[3];
    // Two lowercase hex digits per byte make a 32-character secret.
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// Defines window.external before any script of the page runs. prompt and bind are taken
// before the page can replace them; the secret stays inside the closure.
std::string BridgeScript(const std::string& marker) {
  return R"JS((function () {
  'use strict';
  const ask = window.prompt.bind(window);
  const marker = ')JS" + marker + R"JS(';
  function text(value) {
    switch (typeof value) {
      case 'string': return value;
      case 'number': case 'bigint': return String(value);
      case 'boolean': return value ? 'True' : 'False';
      case 'undefined': return '';
      case 'object': if (value === null) return ''; break;
    }
    throw new TypeError('The value cannot be converted to text');
  }
  function call(kind, value) {
    const answer = ask(marker + kind, text(value));
    if (answer === null) throw new Error('The browser refused the call');
    if (answer.charAt(0) === 'E') throw new Error(answer.substring(1));
    return answer.substring(1);
  }
  const external = Object.freeze({
    MW2Command: function (value) { call('C', value); },
    MW2GetValue: function (origin) { return call('V', origin); }
  });
  Object.defineProperty(window, 'external', { value: external, enumerable: true });
})();)JS";
}

std::string EscapeForScript(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The marker's leading \x01 would otherwise stand raw inside the script's single-quoted
    // string; the JavaScript escape gives the same character.
    if (c == '\x01') out += "\\u0001";
    else out += c;
  }
  return out;
}

}  // namespace

ScriptBridgeChannel::ScriptBridgeChannel(WebKitWebView* view)
    : view_(view), marker_(std::string(kMarker) + RandomSecret() + ":") {
  script_ = webkit_user_script_new(BridgeScript(EscapeForScript(marker_)).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // The object itself is passed as user data; the handler is disconnected in the destructor.
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&ScriptBridgeChannel::OnScriptDialog), this);
}

ScriptBridgeChannel::~ScriptBridgeChannel() {
  // Disconnected first, so no dialog reaches this object while it is torn down; the script is then
  // removed and released.
  g_signal_handlers_disconnect_by_data(view_, this);
  Inject(false);
  webkit_user_script_unref(script_);
}

void ScriptBridgeChannel::Set(ScriptBridgeTrust trust, ScriptBridgeHandler* handler) {
  trust_ = std::move(trust);
  handler_ = handler;
  // Recomputed so a new rule or handler applies to the page already shown, not only after the next
  // commit.
  committedTrusted_ = IsTrusted(committedUri_);
}

bool ScriptBridgeChannel::IsTrusted(const std::string& uri) const {
  return trust_ && handler_ && !uri.empty() && trust_(uri);
}

void ScriptBridgeChannel::Inject(bool on) {
  // injected_ mirrors the content manager, so the script is never added twice or removed when
  // absent.
  if (on == injected_) return;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  if (on)
    webkit_user_content_manager_add_script(content, script_);
  else
    webkit_user_content_manager_remove_script(content, script_);
  injected_ = on;
}

// Removed at every load start, so it is present only once OnMainResponse finds the new address
// trusted.
void ScriptBridgeChannel::OnLoadStarted() { Inject(false); }

void ScriptBridgeChannel::OnMainResponse(const std::string& uri) { Inject(IsTrusted(uri)); }

void ScriptBridgeChannel::OnCommitted(const std::string& uri) {
  committedUri_ = uri;
  committedTrusted_ = IsTrusted(uri);
}

int ScriptBridgeChannel::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, void* self) {
  return static_cast<ScriptBridgeChannel*>(self)->Answer(dialog);
}

bool ScriptBridgeChannel::Answer(WebKitScriptDialog* dialog) {
  // Returning false leaves alerts, confirms and other dialogs to other handlers and the default
  // dialog.
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT) return false;
  const std::string_view message = webkit_script_dialog_get_message(dialog);
  // Other prompts are the page's own and get the ordinary dialog.
  if (!message.starts_with(kMarker)) return false;
  // From here the prompt is answered here, also when it is refused: a prompt with the marker
  // never shows a dialog. Without an answer the page's prompt returns null.
  if (message.size() != marker_.size() + 1 || !message.starts_with(marker_)) return true;
  // Refused calls return true without setting text, so the page's prompt returns null and the
  // script throws.
  if (!committedTrusted_ || !handler_) return true;
  const char kind = message.back();
  const std::string value = webkit_script_dialog_prompt_get_default_text(dialog);
  std::string answer;
  try {
    if (kind == 'C') {
      handler_->MW2Command(value);
      answer = "R";
    } else if (kind == 'V') {
      // The page script drops the first character, so "R" followed by an empty result returns an
      // empty string.
      answer = "R" + handler_->MW2GetValue(value);
    } else {
      // An unknown kind letter is swallowed unanswered, like any other refusal.
      return true;
    }
  } catch (const std::exception& error) {
    // The script sees the leading "E" and throws an Error carrying the rest as its message.
    answer = std::string("E") + error.what();
  }
  webkit_script_dialog_prompt_set_text(dialog, answer.c_str());
  return true;
}

}  // namespace hk
