/*
 * Tests the script bridge, which gives window.external with MW2Command and MW2GetValue to trusted
 * pages only. Most tests load pages from two test HTTP servers, which are two origins. The test
 * window's bridge trusts URIs under the home server's /trusted/, and a RecordingHandler logs
 * whatever reaches the native side. The tests cover text round trips, how argument values are
 * converted, and cases that must reach nothing: untrusted pages, cross-origin frames, files
 * outside a trusted folder and pages after trust is withdrawn.
 */
#include "WebBrowser.h"

#include "TempFolder.h"
#include "TestHttpServer.h"
#include "WebTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace hk {
namespace {

using test::WebTestWindow;

// Two servers: two origins, one of them trusted below /trusted/.
test::TestHttpServer& Home() { return test::TestHttpServer::Shared(); }
// A second server, created on first use, which gives a second origin besides Home.
test::TestHttpServer& Stranger() {
  static test::TestHttpServer server;
  return server;
}

// Records every call; MW2GetValue("last") answers with the last command, "boom" throws.
class RecordingHandler : public ScriptBridgeHandler {
 public:
  void MW2Command(const std::string& value) override { commands.push_back(value); }
  std::string MW2GetValue(const std::string& origin) override {
    values.push_back(origin);
    if (origin == "boom") throw std::runtime_error("no such value");
    if (origin == "last") return commands.empty() ? "" : commands.back();
    // The reply mixes commas with non-ASCII text, so round trips show that nothing is split or
    // re-encoded.
    return "[" + origin + "] ÿ€, 漢字";
  }
  std::vector<std::string> commands;
  std::vector<std::string> values;
};

// Tries every way to the handler that does not go through a trusted page's window.external,
// and shows the outcome in the title (or posts it to the parent, for a frame).
constexpr const char* kIntruderScript = R"JS(
function tryAll() {
  const out = [];
  out.push('external:' + (window.external && typeof window.external.MW2Command));
  try { parent.external.MW2Command('Main Dialog,Exit'); out.push('parent:reached'); }
  catch (e) { out.push('parent:' + e.name); }
  out.push('guess:' + prompt('\u0001hk-bridge:00000000000000000000000000000000:C', 'Main Dialog,Exit'));
  out.push('bare:' + prompt('\u0001hk-bridge:', 'Main Dialog,Exit'));
  out.push('channel:' + typeof window.webkit.messageHandlers.hkScriptError);
  try { window.webkit.messageHandlers.hkScriptError.postMessage('Main Dialog,Exit'); out.push('posted'); }
  catch (e) { out.push('post:' + e.name); }
  return out.join(' ');
}
const result = tryAll();
if (window.top !== window) parent.postMessage(result, '*'); else document.title = result;
)JS";

class ScriptBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Trust is a prefix test on the full URI, so other paths of the same origin are untrusted.
    w_.Browser().SetScriptBridge(
        [](const std::string& uri) { return uri.rfind(Home().Origin() + "/trusted/", 0) == 0; }, &handler_);
  }
  std::string Call(const std::string& script) { return w_.Eval(script); }

  // Declared before w_, so the window is destroyed first and the bridge never calls a destroyed
  // handler.
  RecordingHandler handler_;
  WebTestWindow w_;
};

TEST_F(ScriptBridgeTest, RoundTripsKeepCommasAndAnyText) {
  Home().AddPage("/trusted/page", "<title>trusted</title>");
  ASSERT_TRUE(w_.Load(Home().Url("/trusted/page")));
  const std::string text = "Main Web, Navigate to Target ,http://x/?a=1,b=2 ü 漢 😀\ttab\nline";
  // Inside the raw string, \t and \n are JavaScript escapes, so the page sends a real tab and
  // newline that match text.
  EXPECT_EQ(Call(R"(window.external.MW2GetValue('Main Web, Navigate to Target ,http://x/?a=1,b=2 ü 漢 😀\ttab\nline'))"),
            "[" + text + "] ÿ€, 漢字");
  ASSERT_EQ(handler_.values, std::vector<std::string>{text});
  Call("window.external.MW2Command('Main Dialog,Set State,Small,800,600')");
  EXPECT_EQ(handler_.commands, std::vector<std::string>{"Main Dialog,Set State,Small,800,600"});
  // The command has run when the call returns: a value read right after it sees it.
  EXPECT_EQ(Call("window.external.MW2Command('second'); window.external.MW2GetValue('last')"), "second");
}

TEST_F(ScriptBridgeTest, ValuesBecomeTextOrTheCallThrows) {
  Home().AddPage("/trusted/values", "<title>values</title>");
  ASSERT_TRUE(w_.Load(Home().Url("/trusted/values")));
  struct Case {
    const char* argument;
    const char* text;
  };
  // Numbers keep their JavaScript text and booleans become True and False. Null, undefined and a
  // missing argument all become empty text, and a BigInt gives its digits.
  const Case cases[] = {{"42", "42"},     {"-7", "-7"},       {"3.5", "3.5"}, {"true", "True"},
                        {"false", "False"}, {"null", ""},     {"undefined", ""}, {"", ""},
                        {"12345678901234567890n", "12345678901234567890"}};
  for (const Case& c : cases) {
    handler_.commands.clear();
    Call(std::string("window.external.MW2Command(") + c.argument + ")");
    EXPECT_EQ(handler_.commands, std::vector<std::string>{c.text}) << c.argument;
  }
  handler_.commands.clear();
  // Objects, arrays, functions and symbols make the call throw TypeError before the handler is
  // called.
  for (const char* bad : {"({})", "[1, 2]", "function () {}", "Symbol('s')"})
    EXPECT_EQ(Call(std::string("try { window.external.MW2Command(") + bad + "); 'returned' } catch (e) { e.name }"),
              "TypeError")
        << bad;
  EXPECT_TRUE(handler_.commands.empty());
  // An exception thrown by the handler reaches the page as an error carrying its message.
  EXPECT_EQ(Call("try { window.external.MW2GetValue('boom') } catch (e) { e.message }"), "no such value");
}

TEST_F(ScriptBridgeTest, UntrustedPagesReachNothing) {
  Stranger().AddPage("/page", std::string("<title>stranger</title><script>") + kIntruderScript + "</script>");
  Home().AddPage("/elsewhere", std::string("<title>same origin, untrusted path</title><script>") + kIntruderScript +
                                   "</script>");
  for (const std::string& url : {Stranger().Url("/page"), Home().Url("/elsewhere")}) {
    ASSERT_TRUE(w_.Load(url));
    // Both pages must see no window.external and a TypeError when calling through parent, which is
    // their own window. Both prompt requests must give null. The message channel must exist and
    // take the post, yet the handler receives nothing.
    ASSERT_TRUE(w_.WaitForTitle("external:undefined parent:TypeError guess:null bare:null channel:object posted")) << url << ": "
                                                                                  << w_.Browser().LocationName();
  }
  EXPECT_TRUE(handler_.commands.empty());
  EXPECT_TRUE(handler_.values.empty());
}

TEST_F(ScriptBridgeTest, AFrameOfAnotherOriginInATrustedPageReachesNothing) {
  Stranger().AddPage("/frame", std::string("<script>") + kIntruderScript + "</script>");
  Home().AddPage("/trusted/host",
                 "<title>host</title><script>"
                 "window.addEventListener('message', e => {"
                 "  document.title = 'own:' + window.external.MW2GetValue('own') + ' frame:' + e.data; });"
                 "</script><iframe src='" +
                     Stranger().Url("/frame") + "'></iframe>");
  ASSERT_TRUE(w_.Load(Home().Url("/trusted/host")));
  // The trusted host still gets its own value. The frame sees no external and gets a SecurityError
  // when it touches its cross-origin parent.
  ASSERT_TRUE(w_.WaitForTitle("own:[own] ÿ€, 漢字 frame:external:undefined parent:SecurityError guess:null "
                              "bare:null channel:object posted"))
      << w_.Browser().LocationName();
  EXPECT_EQ(handler_.values, std::vector<std::string>{"own"});
  EXPECT_TRUE(handler_.commands.empty());
}

TEST_F(ScriptBridgeTest, AFileOutsideTheTrustedFolderIsAnotherOrigin) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "base");
  test::WriteFile(folder / "outside.html", std::string("<script>") + kIntruderScript + "</script>");
  test::WriteFile(folder / "base/start.html",
                  "<title>start</title><script>window.addEventListener('message', e => {"
                  "  document.title = 'frame:' + e.data; });</script><iframe src='../outside.html'></iframe>");
  // Here trust is the base folder's file URI prefix; ../outside.html lies outside it and behaves
  // like another origin.
  const std::string base = "file://" + folder.path() + "/base/";
  w_.Browser().SetScriptBridge([base](const std::string& uri) { return uri.rfind(base, 0) == 0; }, &handler_);
  ASSERT_TRUE(w_.Load(folder / "base/start.html"));
  // The trusted start page itself has the bridge.
  EXPECT_EQ(Call("typeof window.external.MW2GetValue"), "function");
  ASSERT_TRUE(w_.WaitForTitle("frame:external:undefined parent:SecurityError guess:null bare:null channel:object posted"))
      << w_.Browser().LocationName();
  EXPECT_TRUE(handler_.commands.empty());
}

TEST_F(ScriptBridgeTest, TheBridgeGoesWithTheTrust) {
  Home().AddPage("/trusted/first", "<title>first</title>");
  Stranger().AddPage("/after", "<title>after</title>");
  ASSERT_TRUE(w_.Load(Home().Url("/trusted/first")));
  EXPECT_EQ(Call("typeof window.external.MW2Command"), "function");
  // Withdrawn trust refuses the page that still holds the bridge.
  w_.Browser().SetScriptBridge([](const std::string&) { return false; }, &handler_);
  // Trust is checked again on each call, not only when the page loads.
  EXPECT_EQ(Call("try { window.external.MW2GetValue('x') } catch (e) { 'refused' }"), "refused");
  // This rule matches /trusted/ anywhere in the URI, and the next page's URL does not contain it.
  w_.Browser().SetScriptBridge([](const std::string& uri) { return uri.find("/trusted/") != std::string::npos; },
                               &handler_);
  ASSERT_TRUE(w_.Load(Stranger().Url("/after")));
  // After navigating from a trusted page to an untrusted one, window.external is gone.
  EXPECT_EQ(Call("typeof (window.external && window.external.MW2Command)"), "undefined");
  EXPECT_TRUE(handler_.values.empty());
}

}  // namespace
}  // namespace hk
