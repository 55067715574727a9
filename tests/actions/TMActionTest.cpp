/*
 * Checks a single action: how it reads its Target, Command and Parameter keys, how it finds its
 * target and command, that a behaviour list wins over a command of the same name, that errors of a
 * run are caught, and what each run writes to the trace file. Effects turns a run's outcome into
 * one string so each case compares a single value.
 */
#include "TMAction.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TMBehaviour.h"
#include "TempFolder.h"
#include "TestProject.h"
#include "Trace.h"

namespace hk {
namespace {

using Strings = std::vector<std::string>;

// A global Home, panel Side with a Hide list, Edit Search whose text names state Night, and a
// state Broken whose Left value is not a number, which gives the error path.
constexpr std::string_view kProject = R"(h
c
Object=GlobalVars
Home=start.htm
end
Object=Panel
Name=Side
Object=Behaviour
ActionList=Hide
x
Object=Action
Target=Title
Command=Set Text
Parameter=hidden <_param0_>
end
end
end
end
Object=Edit
Name=Search
Text=Night
end
Object=Label
Name=Title
end
Object=State
Name=Night
endState
Object=State
Name=Broken
Object=Label
Name=Title
Left=x
end
endState)";

TMAction& MakeAction(TMWModel& model, std::string_view target, std::string_view command,
                     std::string_view parameter) {
  TMAction& action = model.Make<TMAction>();
  action.Target = target;
  action.Command = command;
  action.Parameter = parameter;
  return action;
}

// What an action run changed: each element's commands, the state and the window's resizes.
std::string Effects(const test::TestProject& project) {
  std::string effects;
  for (const auto& entry : project.model.Objects()) {
    for (const auto& command : dynamic_cast<const test::TestElement&>(*entry.item).commands)
      effects += entry.name + ":" + command + ";";
  }
  if (!project.model.CurrentStateName().empty())
    effects += std::string("state=") + project.model.CurrentStateName() +
               (project.model.MovePanels() ? " set;" : " changed;");
  for (const auto& call : project.window.calls)
    if (call.starts_with("SetSize")) effects += call + ";";
  return effects;
}

TEST(TMAction, ReadsItsThreeKeysExactly) {
  test::TestProject project(&TMBehaviour::MakeFor);
  TMAction& action = project.model.Make<TMAction>();
  std::size_t index = 0;
  // Keys match with exact case and no space before the =, so target=B and Target =C are ignored;
  // the later Parameter replaces the earlier one, keeping everything after the first = including
  // the trailing space; reading stops on the end line, index 7.
  action.ReadBlock(test::Lines("Object=Action\nTarget=A\ntarget=B\nCommand=Go\nParameter= x \n"
                               "Parameter=y=z \nTarget =C\nend"),
                   index, ReadMode::Load);
  EXPECT_EQ(action.Target, "A");
  EXPECT_EQ(action.Command, "Go");
  EXPECT_EQ(action.Parameter, "y=z ");
  EXPECT_EQ(index, 7u);
}

TEST(TMAction, FindsItsTargetAndPerformsTheCommandWithTheExactWords) {
  const struct {
    const char* target;
    const char* command;
    const char* parameter;
    const char* effects;
  } cases[] = {
      {"", "Show", "", ""},
      {"Side", "Show", "", "Side:Show;"},
      {"SIDE", "Show", "", "Side:Show;"},
      {"Side", "show", "", ""},
      {"Nobody", "Show", "", ""},
      {"Search", "Set Text", "<_Home_>", "Search:Set Text=start.htm;"},
      {"Main Dialog", "Set State", "Night,800,600", "state=Night set;SetSize 800x600;"},
      {"Main Dialog", "Change State", "<_Search.text_>", "state=Night changed;"},
      {"Main Dialog", "Set State", "Day,640,480", "SetSize 640x480;"},
      {"main dialog", "Set State", "Night", ""},
      {"Main Dialog", "Show", "", "Main Dialog:Show;"},
      {"main dialog", "Show", "", ""},
      {"Main Web", "Set Text", "<_Home_>", "Main Web:Set Text=start.htm;"},
      {"main web", "Set Text", "x", ""},
      {"Main Web", "Change State", "Night", ""},
      {"Side", "Hide", "now", "Title:Set Text=hidden now;"},  // the behaviour's list
  };
  // Empty or unknown targets and a lower-case command do nothing; Main Dialog and Main Web must be
  // written exactly; Set State to the unknown state Day still resizes; Change State takes the
  // state name from Search's text.
  for (const auto& c : cases) {
    test::TestProject project(&TMBehaviour::MakeFor);
    project.Load(kProject);
    MakeAction(project.model, c.target, c.command, c.parameter).Execute();
    EXPECT_EQ(Effects(project), c.effects) << c.target << " / " << c.command;
  }
}

TEST(TMAction, ABehaviourListOverridesTheCommandOfTheSameName) {
  test::TestProject project(&TMBehaviour::MakeFor);
  project.Load(kProject);
  project.model.SetState("Night");
  // Target and command match here without regard to case; Side's list runs instead of its own Hide
  // command, and <_state_> gives the current state.
  MakeAction(project.model, "side", "HIDE", "at <_state_>").Execute();
  EXPECT_EQ(project.Element("Title").text, "hidden at Night");
  EXPECT_TRUE(project.Element("Side").commands.empty());
}

TEST(TMAction, SwallowsEveryErrorOfTheRun) {
  test::TestProject project(&TMBehaviour::MakeFor);
  project.Load(kProject);
  TMAction& action = MakeAction(project.model, "Main Dialog", "Set State", "Broken");
  EXPECT_NO_THROW(action.Execute());
  // The broken state fails to load, and the current state stays empty.
  EXPECT_EQ(project.model.CurrentStateName(), "");
}

TEST(TMAction, TracesEveryRunWithWhereItCameFrom) {
  test::TempFolder folder;
  ::setenv("HARBOR_KITE_TRACE", (folder / "trace.log").c_str(), 1);
  // Tracing takes its target from the environment, so it is read again after the variable is set
  // and after it is unset.
  Trace::ReadEnvironment();
  {
    test::TestProject project(&TMBehaviour::MakeFor);
    project.Load(kProject);
    MakeAction(project.model, "Side", "Hide", "<_Home_>").Execute();
    MakeAction(project.model, "Title", "Show", "<_Home_>").Execute();
    MakeAction(project.model, "Main Dialog", "Set State", "Broken").Execute();
    TMAction& script = project.model.Make<TMAction>(ActionOrigin::Script);
    script.Target = "Main Dialog";
    script.Command = "Exit";
    script.Execute();
  }
  ::unsetenv("HARBOR_KITE_TRACE");
  Trace::ReadEnvironment();
  const Strings lines = SplitLines(test::ReadFile(folder / "trace.log"));
  // Each run logs its origin, target, command and route: via=behaviour for a list, via=command for
  // a command, via=nothing when neither handles it; the action run by the list logs from=list, and
  // a failed run adds its error after its own line.
  const Strings expected = {
      R"(action from=button target="Side" command="Hide" parameter="start.htm" via=behaviour)",
      R"(action from=list target="Title" command="Set Text" parameter="hidden start.htm" via=command)",
      R"(action from=button target="Title" command="Show" via=command)",
      R"(action from=button target="Main Dialog" command="Set State" parameter="Broken" via=command)",
      R"(action failed: test.mox: line 33: "x" is not a whole number (key "Left" in the block "Object=Label" opened on line 31))",
      R"(action from=script target="Main Dialog" command="Exit" via=nothing)",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace hk
