/*
 * Checks the named action lists of a panel's behaviour: how they are read and looked up, how a
 * call splits its parameter into placeholder fields, and how nested and recursive calls keep their
 * own parameters and depth. Each test loads a small project text and runs an action aimed at panel
 * P, then inspects what Edit E and Label L recorded.
 */
#include "TMActionList.h"

#include <gtest/gtest.h>

#include "TMAction.h"
#include "TMBehaviour.h"
#include "TMListAction.h"
#include "TestProject.h"

namespace hk {
namespace {

using Strings = std::vector<std::string>;

// Panel "P" with the action lists of listsBlock, Edit "E", Label "L".
std::unique_ptr<test::TestProject> ProjectWithLists(std::string_view listsBlock) {
  auto project = std::make_unique<test::TestProject>(&TMBehaviour::MakeFor);
  project->Load("h\nc\nObject=Edit\nName=E\nend\nObject=Label\nName=L\nend\nObject=Panel\n"
                "Name=P\nObject=Behaviour\n" +
                std::string(listsBlock) + "\nend\nend");
  return project;
}

void Call(test::TestProject& project, std::string_view command, std::string_view parameter) {
  TMAction& action = project.model.Make<TMAction>();
  action.Target = "P";
  action.Command = command;
  action.Parameter = parameter;
  action.Execute();
}

const TMBehaviour& BehaviourOf(const test::TestProject& project, std::string_view name) {
  return dynamic_cast<const TMBehaviour&>(project.Element(name).Behaviour());
}

TEST(TMBehaviour, ReadsNamedListsAndSkipsTheLineAfterEachActionListLine) {
  // The line after ActionList=First is skipped, so its first Object=Action is lost; stray lines
  // between actions and keys after the list's end are passed over.
  auto project = ProjectWithLists(R"(ActionList=First
Object=Action
Object=Action
Target=E
Command=Set Text
end
stray line
Object=Action
Target=L
end
end
Target=ignored
ActionList=first
x
end)");
  const TMBehaviour& behaviour = BehaviourOf(*project, "P");
  // Lookup ignores case, and of the two lists whose names differ only in case the earlier one,
  // holding two actions, is found.
  TMActionList* list = behaviour.FindActionList("FIRST");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), "First");
  ASSERT_EQ(list->Actions().size(), 2u);
  EXPECT_EQ(list->Actions()[0]->Target, "E");
  EXPECT_EQ(list->Actions()[1]->Target, "L");
  EXPECT_EQ(behaviour.FindActionList("Second"), nullptr);
  EXPECT_EQ(&behaviour.Control(), &project->Element("P"));
}

TEST(TMBehaviour, AStateThatReReadsABehaviourAddsItsListsAfterTheOldOnes) {
  test::TestProject project(&TMBehaviour::MakeFor);
  project.Load(R"(h
c
Object=Panel
Name=P
Object=Behaviour
ActionList=Go
x
end
end
end
Object=State
Name=Again
Object=Panel
Name=P
Object=Behaviour
ActionList=GO
x
end
end
end
endState)");
  const TMBehaviour& behaviour = BehaviourOf(project, "P");
  TMActionList* first = behaviour.FindActionList("go");
  // Each SetState re-reads P's behaviour and appends its list, so the names grow to Go, GO, GO,
  // yet lookup still returns the first list read.
  project.model.SetState("Again");
  project.model.SetState("Again");
  EXPECT_EQ(behaviour.FindActionList("go"), first);
  Strings names;
  for (const auto& entry : behaviour.ActionLists()) names.push_back(entry.name);
  EXPECT_EQ(names, (Strings{"Go", "GO", "GO"}));
}

TEST(TMActionList, SplitsTheParameterIntoFields) {
  const struct {
    std::string parameter;
    Strings fields;  // fields 0, 1, 2
  } cases[] = {
      {"a,b", {"a", "b", ""}},
      {"a,,c", {"a", "", "c"}},
      {",a", {"", "a", ""}},
      {"a,", {"a", "", ""}},
      {"", {"", "", ""}},
      {"x," + std::string(1500, 'y') + ",z", {"x", std::string(1000, 'y'), ""}},
  };
  // Fields split on commas and missing ones read empty; placeholder names match without regard to
  // case; in the last case the second field is cut to 1000 characters and the third reads empty.
  for (const auto& c : cases) {
    auto project = ProjectWithLists(R"(ActionList=Fields
x
Object=Action
Target=E
Command=Set Text
Parameter=<_param0_>|<_param1_>|<_PARAM2_>
end
end)");
    Call(*project, "Fields", c.parameter);
    // Only the first 20 characters of the parameter go into a failure message.
    EXPECT_EQ(project->Element("E").text, c.fields[0] + "|" + c.fields[1] + "|" + c.fields[2])
        << c.parameter.substr(0, 20);
  }
}

TEST(TMActionList, ABadParamIndexAbandonsOnlyThatAction) {
  auto project = ProjectWithLists(R"(ActionList=Run
x
Object=Action
Target=E
Command=Set Text
Parameter=<_param_>
end
Object=Action
Target=L
Command=Set Text
Parameter=<_param0_> done
end
Object=Action
Target=E
Command=Set Text
Parameter=<_parameter_>
end
end)");
  Call(*project, "Run", "one");
  // Placeholders without a valid index abandon only the action that holds them, so E stays
  // untouched while L's action runs; afterwards field 0 reads empty, so the fields do not outlast
  // the call.
  EXPECT_TRUE(project->Element("E").commands.empty());
  EXPECT_EQ(project->Element("L").text, "one done");
  EXPECT_EQ(BehaviourOf(*project, "P").FindActionList("Run")->ParameterField(0), "");
}

TEST(TMActionList, NestedCallsSeeTheirOwnParameters) {
  auto project = ProjectWithLists(R"(ActionList=Outer
x
Object=Action
Target=P
Command=Inner
Parameter=<_param1_>,<_param0_>
end
Object=Action
Target=E
Command=Set Text
Parameter=outer <_param0_>
end
end
ActionList=Inner
x
Object=Action
Target=L
Command=Set Text
Parameter=inner <_param0_>
end
end)");
  // Outer passes its fields swapped to Inner, and after Inner returns Outer's own <_param0_> is
  // still a.
  Call(*project, "Outer", "a,b");
  EXPECT_EQ(project->Element("L").text, "inner b");
  EXPECT_EQ(project->Element("E").text, "outer a");
}

TEST(TMActionList, ABehaviourThatCallsItselfStopsAtTheDepthLimit) {
  // Ping calls Pong, which calls Ping again, one "x" longer each time; E records every level.
  auto project = ProjectWithLists(R"(ActionList=Ping
x
Object=Action
Target=P
Command=Pong
Parameter=<_param0_>x
end
Object=Action
Target=E
Command=Set Text
Parameter=<_param0_>
end
end
ActionList=Pong
x
Object=Action
Target=P
Command=Ping
Parameter=<_param0_>
end
end)");
  Call(*project, "Ping", "");
  const Strings& levels = project->Element("E").commands;
  // Each Ping and Pong round takes two list runs, so the limit leaves kMaxListRunDepth / 2 Set
  // Text commands; the innermost call records first with the longest string, and the depth counter
  // is back to zero afterwards.
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kMaxListRunDepth / 2));
  EXPECT_EQ(levels.front(), "Set Text=" + std::string(kMaxListRunDepth / 2 - 1, 'x'));
  EXPECT_EQ(levels.back(), "Set Text=");
  EXPECT_EQ(project->model.ListRunDepth(), 0);
}

}  // namespace
}  // namespace hk
