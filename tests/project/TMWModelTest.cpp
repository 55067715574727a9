/*
 * Checks how the model reads a project. It skips the first two lines, turns "Object=" blocks up to
 * an exact "end" into registered elements, adds MainDialog and GlobalVars blocks to fixed objects,
 * sends Bitmaps lines to the window and stores State blocks unread. Name lookups ignore case and
 * the first object registered under a name wins. Errors name the file, the line and the open
 * block.
 */
#include "TMWModel.h"

#include <gtest/gtest.h>

#include <optional>

#include "Scrambler.h"
#include "TempFolder.h"
#include "TestProject.h"

namespace hk {
namespace {

using test::Lines;
using test::TestElement;
using test::TestProject;
using Strings = std::vector<std::string>;

Strings RegisteredNames(const TMWModel& model) {
  Strings names;
  for (const auto& entry : model.Objects()) names.push_back(entry.name);
  return names;
}

// The message of the ProjectError that reading text raises, or nothing.
std::optional<std::string> LoadError(std::string_view text) {
  // A fresh project for each call, so no earlier load affects the result.
  TestProject project;
  try {
    project.Load(text);
  } catch (const ProjectError& error) {
    return error.what();
  }
  return std::nullopt;
}

// One block of each sort the model treats on its own: GlobalVars, a MainDialog with a nested
// Behaviour, a Panel, a State, and a Label whose Parent is the earlier Panel.
constexpr std::string_view kProject = R"(header
comment
Object=GlobalVars
Home=start.htm
end
Object=MainDialog
Width=700
Object=Behaviour
ActionList=Close
x
end
end
Object=Panel
Name=Side
Left=-5
ZOrder=2
end
Object=State
Name=Night
Object=Panel
Name=Side
Left=9
end
endState
Object=Label
Name=Title
Parent=Side
Text=Hello, world
end)";

TEST(TMWModel, ReadsScrambledAndPlainFilesAlike) {
  test::TempFolder folder;
  Strings stored = SplitLines(kProject);
  // The scrambled copy carries the marker header on its first line, which ScrambleLines leaves
  // unchanged. Its lines are joined with "\r\n" and its file name is upper case, so the plain copy
  // differs in line ends and in the spelling of the extension.
  stored[0] = std::string(kScrambledHeader);
  ScrambleLines(stored);
  std::string scrambled;
  for (const auto& line : stored) scrambled += line + "\r\n";
  test::WriteFile(folder / "Config.MOX", scrambled);
  test::WriteFile(folder / "plain.mox", std::string(kProject));

  TestProject fromScrambled, fromPlain;
  fromScrambled.model.LoadProject(folder / "Config.MOX");
  fromPlain.model.LoadProject(folder / "plain.mox");
  for (const TestProject* project : {&fromScrambled, &fromPlain}) {
    const TMWModel& model = project->model;
    // The two fixed objects come first; GlobalVars and State blocks register nothing.
    EXPECT_EQ(RegisteredNames(model), (Strings{"Main Web", "Main Dialog", "Side", "Title"}));
    EXPECT_EQ(project->Element("Main Dialog").keys.at("Width"), "700");
    EXPECT_EQ(project->Element("Side").left, -5);
    EXPECT_EQ(project->Element("Title").text, "Hello, world");
    EXPECT_EQ(project->Element("Title").parent, &project->Element("Side"));
    EXPECT_EQ(model.GlobalVars().GetVariable("Home"), "start.htm");
    ASSERT_NE(model.FindState("night"), nullptr);
    // The stored lines leave out the state's name line and "endState".
    EXPECT_EQ(model.FindState("night")->Lines().lines,
              (Strings{"Object=Panel", "Name=Side", "Left=9", "end"}));
  }
}

// Lines one and two are skipped whatever they hold. In the first two cases "Object=Panel" is among
// the skipped lines, so no block opens.
TEST(TMWModel, ReadsBlocksFromTheThirdLineOn) {
  const struct {
    const char* text;
    bool read;
  } cases[] = {
      {"Object=Panel\nName=A\nend", false},
      {"h\nObject=Panel\nName=A\nend", false},
      {"h\n\nObject=Panel\nName=A\nend", true},
  };
  for (const auto& c : cases) {
    TestProject project;
    project.Load(c.text);
    EXPECT_EQ(project.model.FindObject("A") != nullptr, c.read) << c.text;
  }
}

// A second MainDialog block adds to the same element: a later key overrides and an untouched key
// stays. GlobalVars instead keep the first value of a name, store a line without "=" under the
// empty name, and compare names with case.
TEST(TMWModel, RepeatedMainDialogAndGlobalVarsBlocksAccumulate) {
  TestProject project;
  project.Load(R"(h
c
Object=MainDialog
Width=100
Height=50
end
Object=GlobalVars
Home=a.htm
no equals sign
end
Object=MainDialog
Width=200
end
Object=GlobalVars
Home=b.htm
Search=find.htm
end)");
  const TestElement& dialog = project.Element("Main Dialog");
  EXPECT_EQ(dialog.keys.at("Width"), "200");
  EXPECT_EQ(dialog.keys.at("Height"), "50");
  const TMGlobalVars& globals = project.model.GlobalVars();
  EXPECT_EQ(globals.GetVariable("Home"), "a.htm");  // the first line with a name counts
  EXPECT_EQ(globals.GetVariable("Search"), "find.htm");
  EXPECT_TRUE(globals.HasVariable(""));  // a line without "=" is kept as written
  EXPECT_EQ(globals.GetVariable(""), "no equals sign");
  EXPECT_FALSE(globals.HasVariable("home"));
}

// Each line of a Bitmaps block goes to PreloadBitmap as it is read: a plain line whole, a "File="
// line only its value. An empty block sends nothing.
TEST(TMWModel, HandsBitmapsToTheWindowAsTheyAreRead) {
  TestProject project;
  project.Load("h\nc\nObject=Bitmaps\nskin\\main.bmp\nFile=menu.bmp\nend\nObject=Bitmaps\nend");
  EXPECT_EQ(project.window.calls, (Strings{"Bitmap skin\\main.bmp", "Bitmap menu.bmp"}));
}

// "End" and "end " are read as property lines of A, so Left=5 still lands in A and the next exact
// "end" closes the block.
TEST(TMWModel, OnlyAnExactEndLineClosesABlock) {
  for (const char* wrongEnd : {"End", "end "}) {
    TestProject project;
    project.Load("h\nc\nObject=Panel\nName=A\n" + std::string(wrongEnd) +
                 "\nLeft=5\nend\nObject=Panel\nName=B\nend");
    EXPECT_EQ(project.Element("A").left, 5) << wrongEnd;
    EXPECT_NE(project.model.FindObject("B"), nullptr) << wrongEnd;
  }
}

// Each nested block takes its lines up to its own "end", and neither its Object line nor its end
// line is passed on. Because of this, the button's Left=3 that follows the nested blocks still
// applies.
TEST(TMWModel, NestedBlocksConsumeTheirOwnEndLines) {
  TestProject project;
  project.Load(R"(h
c
Object=Button
Name=Go
Object=Action
Target=Main Web
Command=Back
end
Object=Behaviour
ActionList=Back
x
end
Left=3
end
Object=Panel
Name=Next
end)");
  auto& button = dynamic_cast<test::TestButton&>(project.Element("Go"));
  EXPECT_EQ(button.action.lines, (Strings{"Target=Main Web", "Command=Back"}));
  const auto& behaviour = dynamic_cast<const test::RecordingMox&>(button.Behaviour());
  EXPECT_EQ(behaviour.lines, (Strings{"ActionList=Back", "x"}));
  EXPECT_EQ(button.left, 3);
  EXPECT_NE(project.model.FindObject("Next"), nullptr);
}

// An unknown kind is skipped one line at a time rather than as a block, so the Panel inside it is
// read as a block of its own and "Left=4" belongs to nothing. Kind names match with case, so
// "panel" is unknown.
TEST(TMWModel, PassesOverKindsItDoesNotKnowLineByLine) {
  TestProject project;
  project.Load(R"(h
c
Object=Slider
Name=S
Object=Panel
Name=Inside
end
Left=4
end
Object=panel
Name=Lower
end)");
  EXPECT_EQ(RegisteredNames(project.model), (Strings{"Main Web", "Main Dialog", "Inside"}));
  EXPECT_EQ(project.Element("Inside").left, 0);
}

// FindObject ignores case even for "Ä". Among equal names it returns the first registered, so the
// Toolweb named "Main Web" is counted but never found in place of the fixed one.
TEST(TMWModel, FindsObjectsByNameWithoutRegardToCaseFirstRegisteredWins) {
  TestProject project;
  project.Load(R"(h
c
Object=Toolweb
Name=Main Web
end
Object=Panel
Name=Twin
Left=1
end
Object=Label
Name=TWIN
Left=2
end
Object=Edit
Name=Ärger
end)");
  EXPECT_EQ(project.model.FindObject("main web"), &project.model.MainWeb());
  EXPECT_EQ(project.Element("twin").left, 1);
  EXPECT_EQ(project.model.FindObject("ÄRGER"), project.model.Objects().back().item);
  EXPECT_EQ(project.model.FindObject("Twin "), nullptr);
  EXPECT_EQ(project.model.Objects().size(), 6u);  // the second "Main Web" is registered too
}

// The two fixed names match only with exact case and are answered by the window; any other name
// goes through the case-blind object lookup.
TEST(TMWModel, FindControlKnowsTheTwoFixedNamesExactly) {
  TestProject project;
  project.Load("h\nc\nObject=Panel\nName=Side\nend");
  const TMWModel& model = project.model;
  EXPECT_EQ(model.FindControl("Main Dialog"), project.window.MainWindowControl());
  EXPECT_EQ(model.FindControl("Main Web"), project.window.MainBrowserControl());
  EXPECT_EQ(model.FindControl("main dialog"), nullptr);
  EXPECT_EQ(model.FindControl("MAIN WEB"), nullptr);
  EXPECT_EQ(model.FindControl("side"), project.Element("Side").Control());
  EXPECT_EQ(model.FindControl("Nobody"), nullptr);
}

// Parent is looked up as its line is read, so "Late", registered afterwards, is not found. A
// Button is never a parent under TestElement's rule.
TEST(TMWModel, ResolvesParentWhenTheLineIsRead) {
  TestProject project;
  project.Load(R"(h
c
Object=Panel
Name=Early
end
Object=Button
Name=OnEarly
Parent=Early
end
Object=Button
Name=OnLate
Parent=Late
end
Object=Button
Name=OnDialog
Parent=main dialog
end
Object=Button
Name=OnButton
Parent=OnEarly
end
Object=Panel
Name=Late
end)");
  EXPECT_EQ(project.Element("OnEarly").parent, &project.Element("Early"));
  EXPECT_EQ(project.Element("OnLate").parent, nullptr);
  EXPECT_EQ(project.Element("OnDialog").parent, &project.model.MainDialog());
  EXPECT_EQ(project.Element("OnButton").parent, nullptr);
}

// A state's name is the value on its second line, whatever the key. Its lines run to an exact
// "endState", so "EndState" and "end" are kept. A second state named "DAY" does not replace it.
TEST(TMWModel, StoresStatesUnreadUnderTheNameOnTheirSecondLine) {
  TestProject project;
  project.Load(R"(h
c
Object=State
Title=Day
Object=Panel
Name=Side
EndState
end
endState
Object=State
Name=DAY
endState)");
  const TMState* day = project.model.FindState("day");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->Name(), "Day");
  EXPECT_EQ(day->Lines().lines, (Strings{"Object=Panel", "Name=Side", "EndState", "end"}));
  EXPECT_EQ(day->Lines().firstLineNumber, 5u);
  EXPECT_EQ(project.model.FindObject("Side"), nullptr);  // stored, not read
}

TEST(TMWModel, ErrorsNameTheFileTheLineAndTheOpenBlock) {
  const struct {
    const char* text;
    std::vector<const char*> parts;
  } cases[] = {
      {"h\nc\nObject=Panel\nName=A\nend\nObject=Button\nName=B\nObject=Action\nend",
       {"test.mox: line 6", "\"Object=Button\"", "no \"end\""}},
      {"h\nc\nObject=Panel\nName=A\nLeft=12a\nend",
       {"test.mox: line 5", "\"12a\" is not a whole number", "\"Left\"", "\"Object=Panel\"",
        "line 3"}},
      {"h\nc\nObject=State\nName=Night\nObject=Panel\nend", {"test.mox: line 4", "endState"}},
      {"h\nc\nObject=State", {"test.mox: line 3", "endState"}},
      {"h\nc\nObject=Bitmaps\na.bmp", {"test.mox: line 3", "\"Object=Bitmaps\""}},
  };
  for (const auto& c : cases) {
    const auto message = LoadError(c.text);
    ASSERT_TRUE(message) << c.text;
    for (const char* part : c.parts)
      EXPECT_NE(message->find(part), std::string::npos) << *message << " lacks " << part;
  }
}

// The window is declared first so that it outlives the model. Resetting the model frees its
// objects newest first: the unnamed Edit gives the empty name, and the two fixed objects come
// last.
TEST(TMWModel, FreesItsObjectsNewestFirst) {
  test::RecordingWindow window;
  auto model = std::make_unique<TMWModel>(window, &test::RecordingMox::MakeFor);
  test::CompleteModel(*model);
  model->LoadProject(Lines("h\nc\nObject=Panel\nName=A\nend\nObject=Label\nName=B\nend\nObject=Edit\nend"));
  model.reset();
  EXPECT_EQ(window.freed, (Strings{"", "B", "A", "Main Dialog", "Main Web"}));
}

}  // namespace
}  // namespace hk
