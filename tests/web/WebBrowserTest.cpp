/*
 * Drives a real WebBrowser in a shown window against the shared loopback server. The tests check
 * the order and content of the browser's events by reading the WebTestWindow log. Each test adds
 * its pages under its own path prefix, because the server and its per-path request counts live for
 * the whole program. Pointer moves and clicks go through the X server, so these tests need an X
 * display. The fake desktop environment records what new windows hand to the system browser by
 * default.
 */
#include "WebBrowser.h"

#include "FakeDesktop.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "WebTestWindow.h"
#include "XInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace hk {
namespace {

using test::WebTestWindow;

// GIO reads the default applications once per process; the system browser of these tests is
// the fake desktop's recorder.
const auto* const kFakeDesktop = ::testing::AddGlobalTestEnvironment(new test::FakeDesktop);

// Every test uses the same server instance, and so the same port, pages and counters.
test::TestHttpServer& Server() { return test::TestHttpServer::Shared(); }

// Keeps, in their order, the log lines that start with any of the prefixes. A line that matches
// two prefixes is kept once. rfind(prefix, 0) == 0 is a starts-with test.
std::vector<std::string> Only(const std::vector<std::string>& log, std::initializer_list<const char*> prefixes) {
  std::vector<std::string> kept;
  for (const std::string& line : log)
    for (const char* prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        kept.push_back(line);
        break;
      }
  return kept;
}

// Gives the position of the first equal line, or log.size() when the line is absent, so an absent
// line sorts after every present one.
size_t IndexOf(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

// Keeps only the navigation lines and drops title, status and other lines, which the tests compare
// separately.
std::vector<std::string> Navigation(const std::vector<std::string>& log) {
  return Only(log, {"before ", "navigated ", "complete ", "back ", "forward "});
}

TEST(WebBrowser, AClickOnALinkRaisesTheNavigationEventsInOrder) {
  Server().AddPage("/click/a", "<title>A</title><a id=link href='/click/b' style='display:block;height:60px'>to b</a>");
  Server().AddPage("/click/b", "<title>B</title><p>page b</p>");
  const std::string a = Server().Url("/click/a"), b = Server().Url("/click/b");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(a));
  ASSERT_TRUE(w.WaitForLog("title A"));
  // Clearing after the first page's title leaves only the click's events for the checks below.
  w.Log().clear();
  // The click goes through the X server, so the pointer crosses the link first and raises its
  // status text.
  w.Click("#link");
  ASSERT_TRUE(w.WaitForLog("complete " + b));
  ASSERT_TRUE(w.WaitForLog("title B"));
  // The empty brackets are the target frame name. 'back on' appears because the first page is now
  // in history.
  EXPECT_EQ(Navigation(w.Log()), (std::vector<std::string>{"before " + b + " []", "navigated " + b, "back on",
                                                             "complete " + b}));
  // The pointer on the link showed its address before the click; the title follows the commit.
  EXPECT_LT(IndexOf(w.Log(), "status " + b), IndexOf(w.Log(), "before " + b + " []"));
  EXPECT_GT(IndexOf(w.Log(), "title B"), IndexOf(w.Log(), "navigated " + b));
  EXPECT_EQ(w.Browser().LocationURL(), b);
  EXPECT_EQ(w.Browser().LocationName(), "B");
}

TEST(WebBrowser, TheStatusTextFollowsThePointerOverLinks) {
  Server().AddPage("/hover", "<body style='margin:0'><a id=link href='/hover/target' "
                             "style='display:block;width:200px;height:40px'>link</a>"
                             "<div id=plain style='height:200px'>plain text</div></body>");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(Server().Url("/hover")));
  int x = 0, y = 0;
  w.ElementCenter("#link", x, y);
  test::MovePointerTo(x, y);
  ASSERT_TRUE(w.WaitForLog("status " + Server().Url("/hover/target")));
  w.ElementCenter("#plain", x, y);
  test::MovePointerTo(x, y);
  ASSERT_TRUE(w.WaitForLog("status "));
  EXPECT_EQ(Only(w.Log(), {"status"}),
            (std::vector<std::string>{"status " + Server().Url("/hover/target"), "status "}));
}

TEST(WebBrowser, CancellingBeforeNavigateStopsTheLoad) {
  Server().AddPage("/cancel/page", "<a id=link href='/cancel/target' style='display:block;height:60px'>go</a>");
  Server().AddPage("/cancel/target", "<title>must not load</title>");
  Server().AddPage("/cancel/after", "<title>after</title>");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(Server().Url("/cancel/page")));
  // Cancels only addresses of the target page. The log line for the attempt is still expected
  // before the cancel takes effect.
  w.Browser().Events().beforeNavigate.connect([](BeforeNavigateArgs& args) {
    if (args.url.find("/cancel/target") != std::string::npos) args.cancel = true;
  });
  w.Click("#link");
  ASSERT_TRUE(w.WaitForLog("before " + Server().Url("/cancel/target") + " []"));
  // A navigation that starts here is announced inside the call and stopped there too.
  const size_t before = w.Log().size();
  // Navigate2 raises beforeNavigate synchronously, so exactly one line must have been added when
  // it returns.
  w.Browser().Navigate2(Server().Url("/cancel/target"));
  ASSERT_EQ(w.Log().size(), before + 1);
  EXPECT_EQ(w.Log().back(), "before " + Server().Url("/cancel/target") + " []");
  // A later load shows that nothing of the cancelled ones arrived meanwhile.
  ASSERT_TRUE(w.Load(Server().Url("/cancel/after")));
  // Zero requests shows that both cancelled loads stopped before reaching the server.
  EXPECT_EQ(Server().Requests("/cancel/target"), 0);
  for (const std::string& line : w.Log()) EXPECT_EQ(line.find("navigated " + Server().Url("/cancel/target")), std::string::npos);
  EXPECT_EQ(w.Browser().LocationURL(), Server().Url("/cancel/after"));
}

TEST(WebBrowser, BackAndForwardAreAnnouncedAndTheirAvailabilityReported) {
  Server().AddPage("/history/1", "<title>one</title>");
  Server().AddPage("/history/2", "<title>two</title>");
  const std::string one = Server().Url("/history/1"), two = Server().Url("/history/2");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(one));
  // A new window has no history after its first load.
  EXPECT_FALSE(w.Browser().CanGoBack());
  ASSERT_TRUE(w.Load(two));
  EXPECT_TRUE(w.Browser().CanGoBack());
  w.Log().clear();

  w.Browser().GoBack();
  ASSERT_EQ(w.Log(), std::vector<std::string>{"before " + one + " []"});  // raised inside the call
  ASSERT_TRUE(w.WaitForLog("complete " + one));
  // Back now sits at the first entry, so forward turns on and back turns off.
  EXPECT_EQ(Navigation(w.Log()),
            (std::vector<std::string>{"before " + one + " []", "navigated " + one, "forward on", "back off",
                                      "complete " + one}));
  w.Log().clear();
  w.Browser().GoForward();
  ASSERT_TRUE(w.WaitForLog("complete " + two));
  EXPECT_EQ(Navigation(w.Log()),
            (std::vector<std::string>{"before " + two + " []", "navigated " + two, "forward off", "back on",
                                      "complete " + two}));
  EXPECT_EQ(w.Browser().LocationName(), "two");
}

// The first script throws, yet the second still runs. The error reaches the scriptError event
// instead of being shown in the page.
TEST(WebBrowser, ScriptsChangeTheTitleAndTheirErrorsAreReportedNotShown) {
  Server().AddPage("/script", "<title>first</title><script>notAFunction();</script>"
                              "<script>document.title = 'still running';</script>");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(Server().Url("/script")));
  ASSERT_TRUE(w.WaitForLog("title still running"));
  const auto errors = Only(w.Log(), {"scripterror "});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("notAFunction"), std::string::npos) << errors[0];
  // Non-ASCII text checks that the title passes through as UTF-8 both ways.
  w.Eval("document.title = 'Grüße, 世界'");
  EXPECT_TRUE(w.WaitForLog("title Grüße, 世界"));
}

TEST(WebBrowser, JavaScriptAddressesRunInThePageWithoutNavigating) {
  Server().AddPage("/js", "<title>before</title>");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(Server().Url("/js")));
  w.Log().clear();
  // The scheme matches in any case and %20 is decoded while the lone '%' stays. No navigation
  // events are raised and the address is unchanged.
  w.Browser().Navigate2("JavaScript:document.title='ran%20here, 100%'");
  ASSERT_TRUE(w.WaitForLog("title ran here, 100%"));
  EXPECT_TRUE(Only(w.Log(), {"before ", "navigated "}).empty());
  EXPECT_EQ(w.Browser().LocationURL(), Server().Url("/js"));
}

TEST(WebBrowser, LocalPathsHomeAndSearchPages) {
  test::TempFolder folder;
  test::WriteFile(folder / "local page.html", "<title>local</title>");
  WebTestWindow w;
  // A path with a space must come out as a file URI with %20.
  ASSERT_TRUE(w.Load(folder / "local page.html"));
  EXPECT_EQ(w.Browser().LocationURL(), "file://" + folder.path() + "/local%20page.html");
  EXPECT_EQ(Only(w.Log(), {"before "}).size(), 1u);
  // The engine spells this address with a "/"; it is still announced once, inside the call.
  Server().AddPage("/", "<title>root</title>");
  w.Log().clear();
  ASSERT_TRUE(w.Load(Server().Origin()));
  EXPECT_EQ(Only(w.Log(), {"before "}), std::vector<std::string>{"before " + Server().Origin() + " []"});
  // about:blank stays the home page until one is set.
  EXPECT_EQ(w.Browser().HomePage(), "about:blank");
  Server().AddPage("/home", "<title>home</title>");
  Server().AddPage("/search", "<title>search</title>");
  w.Browser().SetHomePage(Server().Url("/home"));
  w.Browser().SetSearchPage(Server().Url("/search"));
  w.Browser().GoHome();
  ASSERT_TRUE(w.WaitForLog("complete " + Server().Url("/home")));
  w.Browser().GoSearch();
  ASSERT_TRUE(w.WaitForLog("complete " + Server().Url("/search")));
}

// Each test starts from a loaded opener page whose link and script both ask for a window named
// 'named'.
class NewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server().AddPage("/opener", "<title>opener</title><a id=link href='/popup' target='named' "
                                "style='display:block;height:60px'>new window</a>");
    Server().AddPage("/popup", "<title>popup</title>");
    ASSERT_TRUE(opener_.Load(Server().Url("/opener")));
  }
  // Opens a popup window from the page's script; the page's title shows what window.open
  // returned.
  void Open() {
    // window.open returns null when the page is given no window, and a Window object when one is
    // given.
    opener_.Eval("document.title = String(window.open('/popup', 'named', 'popup,width=300,height=200'))");
  }

  WebTestWindow opener_;
};

TEST_F(NewWindowTest, CancelGivesThePageNoWindow) {
  // Cancel answers both the link click and the script, so neither reaches the server.
  opener_.Browser().Events().newWindow.connect([](NewWindowArgs& a) { a.answer = NewWindowAnswer::Cancel; });
  opener_.Click("#link");
  EXPECT_TRUE(opener_.WaitForLog("newwindow " + Server().Url("/popup") + " [named]"));
  Open();
  EXPECT_TRUE(opener_.WaitForTitle("null"));
  EXPECT_EQ(Server().Requests("/popup"), 0);
  // Two asks are expected: one from the link and one from window.open.
  EXPECT_EQ(Only(opener_.Log(), {"newwindow "}).size(), 2u);
}

TEST_F(NewWindowTest, LoadIntoGivesTheWindowToAnotherBrowserWithItsFeatures) {
  std::unique_ptr<WebTestWindow> popup;
  opener_.Browser().Events().newWindow.connect([&](NewWindowArgs& a) {
    // The popup browser is created inside the handler, related to the opener's browser, and handed
    // back through a.into.
    popup = std::make_unique<WebTestWindow>(&opener_.Browser());
    a.answer = NewWindowAnswer::LoadInto;
    a.into = &popup->Browser();
  });
  Open();
  ASSERT_TRUE(opener_.WaitForTitle("[object Window]"));
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->WaitForLog("complete " + Server().Url("/popup")));
  // The popup's own log receives the features from the open call: no toolbar and a 300x200 client
  // area.
  const auto features = Only(popup->Log(), {"toolbar ", "client ", "width ", "height "});
  for (const char* line : {"toolbar off", "client 300x200", "width 300", "height 200"})
    EXPECT_NE(std::find(features.begin(), features.end(), line), features.end()) << line;
  // The page may close the window it opened; the control only asks.
  opener_.Eval("window.open('', 'named').close()");
  EXPECT_TRUE(popup->WaitForLog("close"));
}

TEST_F(NewWindowTest, LoadHereReplacesThePage) {
  opener_.Browser().Events().newWindow.connect([](NewWindowArgs& a) { a.answer = NewWindowAnswer::LoadHere; });
  Open();
  ASSERT_TRUE(opener_.WaitForLog("complete " + Server().Url("/popup")));
  EXPECT_TRUE(opener_.WaitForTitle("popup"));
}

TEST_F(NewWindowTest, TheDefaultLeavesTheAddressToTheSystemBrowser) {
  // The launch log is removed so that WaitForLaunches counts only this test's launch.
  std::filesystem::remove(test::FakeDesktop::Log());
  Open();
  const auto launched = test::FakeDesktop::WaitForLaunches(1);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_NE(launched[0].find(Server().Url("/popup")), std::string::npos) << launched[0];
  // The page still gets null, because no window was given to it.
  EXPECT_TRUE(opener_.WaitForTitle("null"));
}

TEST_F(NewWindowTest, WithoutNewWindowsNothingIsAsked) {
  // With new windows off, the event is never raised and the page gets null.
  opener_.Browser().SetAllowNewWindows(false);
  Open();
  ASSERT_TRUE(opener_.WaitForTitle("null"));
  EXPECT_TRUE(Only(opener_.Log(), {"newwindow"}).empty());
}

TEST(WebBrowser, PagesAskToMoveSizeAndCloseTheirWindow) {
  Server().AddPage("/geometry", "<title>geometry</title>");
  WebTestWindow w;
  ASSERT_TRUE(w.Load(Server().Url("/geometry")));
  // Each geometry value arrives as its own event, so each expected line is waited for separately.
  w.Eval("window.resizeTo(640, 480)");
  ASSERT_TRUE(w.WaitForLog("height 480"));
  EXPECT_TRUE(w.WaitForLog("width 640"));
  w.Eval("window.moveTo(12, 34)");
  ASSERT_TRUE(w.WaitForLog("top 34"));
  EXPECT_TRUE(w.WaitForLog("left 12"));
  w.Eval("window.close()");
  EXPECT_TRUE(w.WaitForLog("close"));
}

TEST(WebBrowser, UserAgentCarriesTheTokenAndScrollBarsCanBeHidden) {
  Server().AddPage("/agent", "<title>agent</title><div style='height:5000px'>tall</div>");
  WebTestWindow w;
  const std::string engine = w.Browser().UserAgent();
  // The token is appended to the engine's own user agent after a space.
  w.Browser().SetUserAgentToken("HarborKite/1.0");
  EXPECT_EQ(w.Browser().UserAgent(), engine + " HarborKite/1.0");
  ASSERT_TRUE(w.Load(Server().Url("/agent")));
  // The server records the header of the real request, and navigator.userAgent shows what scripts
  // see.
  EXPECT_EQ(Server().LastUserAgent(), engine + " HarborKite/1.0");
  EXPECT_EQ(w.Eval("navigator.userAgent"), engine + " HarborKite/1.0");

  const char* overflow = "getComputedStyle(document.documentElement).overflow";
  EXPECT_EQ(w.Eval(overflow), "visible");
  // Each change is checked after a new load of the page. Hiding the scroll bars sets the root
  // element's computed overflow to hidden.
  w.Browser().SetScrollBars(false);
  ASSERT_TRUE(w.Load(Server().Url("/agent")));
  EXPECT_EQ(w.Eval(overflow), "hidden");
  w.Browser().SetScrollBars(true);
  ASSERT_TRUE(w.Load(Server().Url("/agent")));
  EXPECT_EQ(w.Eval(overflow), "visible");
}

}  // namespace
}  // namespace hk
