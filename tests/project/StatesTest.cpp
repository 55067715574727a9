/*
 * Checks how the model applies a state: SetState and ChangeState find a state by name without
 * regard to case and re-read its stored lines into elements that already exist. The recording
 * window shows the order of steps: ClearList before any block, then ApplyOrder and Repaint once
 * every block has applied, and SetSize last when the text also gives a size. Name and Parent keys,
 * misspelt names and elements of another kind are passed over, and a bad value stops the
 * application at its line.
 */
#include <gtest/gtest.h>

#include "TMWModel.h"
#include "TestProject.h"

namespace hk {
namespace {

using test::FakeControl;
using test::TestProject;
using Strings = std::vector<std::string>;

// Two states differ only in case. The first one holds blocks that rename, that name the absent
// "Missing", and that give a Panel block to the Label "Title", so each passed-over case sits next
// to blocks that do apply.
constexpr std::string_view kProject = R"(h
c
Object=Panel
Name=Side
Left=1
Top=1
ZOrder=9
end
Object=Label
Name=Title
end
Object=State
Name=Night
Object=MainDialog
Bitmap=night.bmp
end
Object=Panel
Name=Side
Name=Renamed
Parent=Main Dialog
Left=50
Top=60
end
Object=Button
Name=Missing
Left=7
end
Object=Panel
Name=Title
Left=8
end
Object=Label
Name=Title
Text=Good night
end
endState
Object=State
Name=night
Object=Label
Name=Title
Text=the second state of that name
end
endState)";

TEST(States, ApplyingAStateReReadsItsBlocksIntoTheLiveElements) {
  TestProject project;
  project.Load(kProject);
  project.model.SetState("Night");
  const test::TestElement& side = project.Element("Side");
  EXPECT_EQ(side.left, 50);
  EXPECT_EQ(side.top, 60);
  EXPECT_EQ(side.stateSteps, 1);
  EXPECT_EQ(side.parent, nullptr);  // "Name" and "Parent" count only when the project is read
  EXPECT_EQ(project.model.FindObject("Renamed"), nullptr);
  EXPECT_EQ(project.Element("Main Dialog").keys.at("Bitmap"), "night.bmp");
  EXPECT_EQ(project.Element("Main Dialog").stateSteps, 1);
  // A misspelt name and an element of another kind are passed over; the rest applies.
  const test::TestElement& title = project.Element("Title");
  // Left=8 came from the Panel block that names the Label, so that block was passed over and left
  // keeps its default of 0.
  EXPECT_EQ(title.left, 0);
  EXPECT_EQ(title.text, "Good night");
  EXPECT_EQ(title.stateSteps, 1);
  EXPECT_EQ(project.window.calls, (Strings{"ClearList", "ApplyOrder", "Repaint"}));
  EXPECT_EQ(project.model.CurrentStateName(), "Night");
}

TEST(States, SetStateMovesPanelsAndChangeStateDoesNot) {
  TestProject project;
  project.Load(kProject);
  EXPECT_EQ(project.model.CurrentStateName(), "");
  project.model.SetState("Nowhere");
  // SetState asks for panels to move even when the name matches no state; ChangeState clears the
  // request.
  EXPECT_TRUE(project.model.MovePanels());
  project.model.ChangeState("NIGHT");
  EXPECT_FALSE(project.model.MovePanels());
  EXPECT_EQ(project.model.CurrentStateName(), "NIGHT");
  EXPECT_EQ(project.Element("Title").text, "Good night");  // the first state of a name wins
}

// A text "name,width,height" also resizes the main window, but only when both sizes are positive
// whole numbers and nothing follows them. The state part applies or fails on its own, so an
// unknown or empty name still resizes.
TEST(States, ATextWithCommasAlsoResizesTheMainWindow) {
  const struct {
    const char* text;
    bool applied;
    const char* size;  // the SetSize call, or nullptr
  } cases[] = {
      {"Night,800,600", true, "SetSize 800x600"},
      {"Night,800", true, nullptr},
      {"Night,0,600", true, nullptr},
      {"Night,800,-1", true, nullptr},
      {"Night,800,6x0", true, nullptr},
      {"Night,800,600,1", true, nullptr},
      {"Night,", true, nullptr},
      {"Nowhere,800,600", false, "SetSize 800x600"},
      {",800,600", false, "SetSize 800x600"},
  };
  for (const auto& c : cases) {
    TestProject project;
    project.Load(kProject);
    project.model.SetState(c.text);
    const Strings& calls = project.window.calls;
    EXPECT_EQ(!calls.empty() && calls.front() == "ClearList", c.applied) << c.text;
    EXPECT_EQ(project.model.CurrentStateName(), c.applied ? "Night" : "") << c.text;
    // SetSize, when it is called, is the last call, after Repaint.
    const bool resized = !calls.empty() && calls.back().starts_with("SetSize");
    EXPECT_EQ(resized, c.size != nullptr) << c.text;
    if (c.size && resized) {
      EXPECT_EQ(calls.back(), c.size) << c.text;
    }
  }
}

// The load's ZOrder=1 fills the window's list once. Applying the state clears the list and refills
// it only from the state's blocks, in block order, and keeps A's repeated entry.
TEST(States, OnlyTheStateBlocksZOrderKeysCount) {
  TestProject project;
  project.Load(R"(h
c
Object=Panel
Name=A
ZOrder=1
end
Object=Panel
Name=B
end
Object=Panel
Name=C
end
Object=State
Name=Stacked
Object=Panel
Name=A
ZOrder=5
end
Object=Panel
Name=B
ZOrder=1
end
Object=Panel
Name=A
ZOrder=5
end
Object=Panel
Name=C
ZOrder=3
end
endState)");
  ASSERT_EQ(project.window.zOrder.size(), 1u);  // from the project load
  project.model.SetState("Stacked");
  // Each TestElement's control is its own address passed through FakeControl, so these match the
  // entries AddControl recorded.
  VisualControl* a = FakeControl(&project.Element("A"));
  VisualControl* b = FakeControl(&project.Element("B"));
  VisualControl* c = FakeControl(&project.Element("C"));
  using Entry = std::pair<VisualControl*, std::string>;
  const std::vector<Entry> expected = {{a, "5"}, {b, "1"}, {a, "5"}, {c, "3"}};
  EXPECT_EQ(project.window.appliedOrder, expected);
}

TEST(States, AnErrorStopsTheApplicationWhereItHappens) {
  TestProject project;
  project.Load(R"(h
c
Object=Panel
Name=A
end
Object=State
Name=Broken
Object=Panel
Name=A
Left=1
Top=x
Left=2
end
endState)");
  try {
    project.model.SetState("Broken");
    FAIL() << "no error";
  } catch (const ProjectError& error) {
    EXPECT_NE(std::string(error.what()).find("test.mox: line 11"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(project.Element("A").left, 1);
  EXPECT_EQ(project.model.CurrentStateName(), "");
  EXPECT_EQ(project.window.calls, (Strings{"ClearList"}));
}

}  // namespace
}  // namespace hk
