/*
 * Checks the hook list of the main web pane: reading hook entries, matching patterns exactly or as
 * substrings, which event fires which Source, how matching URL hooks set the cancel flag, and how
 * <_scan_> joins the event text to a global. The fixture builds hooks from text, and every hook
 * action logs to Label Log, whose commands the tests compare.
 */
#include "TMHooks.h"

#include <gtest/gtest.h>

#include "TMBehaviour.h"
#include "TMHookAction.h"
#include "TestProject.h"

namespace hk {
namespace {

using Strings = std::vector<std::string>;

// The hooks of the main web pane, read from block, in a project with a Label "Log" and the
// global variable scan=-global.
class Hooks : public ::testing::Test {
 protected:
  Hooks() {
    // The global scan=-global lets the logs show what <_scan_> adds: with no event text set it
    // gives -global.
    project_.Load("h\nc\nObject=Label\nName=Log\nend\nObject=GlobalVars\nscan=-global\nend");
  }
  // A new hook list of the main web pane that has read block.
  TMHooks& Read(std::string_view block) {
    TMHooks& hooks = project_.model.Make<TMHooks>(project_.model.MainWeb());
    std::size_t index = 0;
    hooks.ReadBlock(test::Lines("Object=Hooks\n" + std::string(block) + "\nend"), index,
                    ReadMode::Load);
    return hooks;
  }
  // A hook line, the line that is skipped, and the hook's keys: it logs "<name> <_scan_>".
  static std::string Hook(std::string_view pattern, std::string_view name,
                          std::string_view keys) {
    // The Object=Action line right after Hook= is the one skipped; the keys that follow belong to
    // the action.
    return "Hook=" + std::string(pattern) + "\nObject=Action\nTarget=Log\nCommand=Set Text\n" +
           "Parameter=" + std::string(name) + " <_scan_>\n" + std::string(keys) + "end\n";
  }
  const Strings& Log() const { return project_.Element("Log").commands; }

  test::TestProject project_{&TMBehaviour::MakeFor};
};

TEST_F(Hooks, ReadingSkipsTheLineAfterEachHookLine) {
  const TMHooks& hooks = Read("ignored\n" + Hook("ads", "first", "Source=URL\nFuzzy=1\n") +
                              "Hook=http://exact/\nSource=URL\nCancel=1\nend");
  ASSERT_EQ(hooks.Entries().size(), 2u);
  const TMHookAction& first = *hooks.Entries()[0].action;
  EXPECT_EQ(hooks.Entries()[0].pattern, "ads");
  EXPECT_EQ(first.Source, "URL");
  EXPECT_TRUE(first.Fuzzy);
  EXPECT_FALSE(first.Cancel);
  EXPECT_EQ(first.Command, "Set Text");
  EXPECT_EQ(&first.Hooks(), &hooks);
  const TMHookAction& second = *hooks.Entries()[1].action;
  EXPECT_EQ(second.Source, "");  // its first key line was skipped
  EXPECT_TRUE(second.Cancel);
}

TEST_F(Hooks, MatchesWholeTextsOrFuzzilyWithCase) {
  // A hook action made on its own, only to call Matches with each case's Fuzzy setting.
  TMHookAction action(project_.model, Read(""));
  const struct {
    bool fuzzy;
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {true, "ads", "http://ads.example/", true},   {true, "ads", "http://ADS.example/", false},
      {true, "", "http://x/", false},               {true, "", "", false},
      {false, "http://a/", "http://a/", true},      {false, "http://a/", "http://a/b", false},
      {false, "", "", true},                        {false, "", "x", false},
  };
  // Fuzzy means the pattern occurs in the text, with exact case, and an empty pattern never
  // matches; otherwise the whole text must equal the pattern, so two empty strings match.
  for (const auto& c : cases) {
    action.Fuzzy = c.fuzzy;
    EXPECT_EQ(action.Matches(c.pattern, c.text), c.matches) << c.pattern << " in " << c.text;
  }
}

TEST_F(Hooks, EachEventFiresTheHooksOfItsKind) {
  const char* sources[] = {"URL", "URLs", "Title Change", "title change",
                           "Status", "Silent Status", "URL Status", "Navigate"};
  std::string block;
  for (const char* source : sources)
    block += Hook("x", source, "Source=" + std::string(source) + "\n");
  TMHooks& hooks = Read(block);
  bool cancel = true;
  // URL events fire the Sources URL, URLs and URL Status; title events fire only Title Change
  // written exactly; status events fire Status, Silent Status and URL Status; Navigate fires in
  // none of these. FireStatusHooks returns true here and false when no hook matches.
  hooks.FireUrlHooks("x", cancel);
  EXPECT_EQ(Log(), (Strings{"Set Text=URL -global", "Set Text=URLs -global",
                            "Set Text=URL Status -global"}));
  project_.Element("Log").commands.clear();
  hooks.FireTitleHooks("x");
  EXPECT_EQ(Log(), (Strings{"Set Text=Title Change -global"}));
  project_.Element("Log").commands.clear();
  EXPECT_TRUE(hooks.FireStatusHooks("x"));
  EXPECT_EQ(Log(), (Strings{"Set Text=Status -global", "Set Text=Silent Status -global",
                            "Set Text=URL Status -global"}));
  EXPECT_FALSE(hooks.FireStatusHooks("no hook for this"));
}

TEST_F(Hooks, TheLastMatchingUrlHookDecidesTheCancelFlag) {
  const struct {
    const char* firstCancel;
    const char* secondCancel;
    const char* url;
    bool cancelled;
    std::size_t runs;
  } cases[] = {
      {"1", "0", "http://ads.example/", false, 2},
      {"0", "1", "http://ads.example/", true, 2},
      {"1", "0", "http://ads.example/banner", true, 1},  // only the fuzzy first hook matches
      {"0", "0", "http://other/", true, 0},              // no match leaves the flag alone
  };
  // Each matching hook runs and writes its Cancel value, so the last match decides; with no match
  // the flag keeps the true it started with.
  for (const auto& c : cases) {
    project_.Element("Log").commands.clear();
    TMHooks& hooks = Read(Hook("ads", "first", "Source=URL\nFuzzy=1\nCancel=" +
                                                   std::string(c.firstCancel) + "\n") +
                          Hook("http://ads.example/", "second",
                               "Source=URL\nCancel=" + std::string(c.secondCancel) + "\n"));
    bool cancel = true;
    hooks.FireUrlHooks(c.url, cancel);
    EXPECT_EQ(cancel, c.cancelled) << c.url << " " << c.firstCancel << c.secondCancel;
    EXPECT_EQ(Log().size(), c.runs) << c.url;
  }
}

TEST_F(Hooks, ScanIsTheEventTextInFrontOfAGlobalOfThatName) {
  TMHooks& hooks = Read(Hook("http://a/", "saw", "Source=URL\n"));
  // The event text goes in front of the global's value, giving "the event-global".
  hooks.SetEventText("the event");
  bool cancel = false;
  hooks.FireUrlHooks("http://a/", cancel);
  EXPECT_EQ(Log(), (Strings{"Set Text=saw the event-global"}));
}

}  // namespace
}  // namespace hk
