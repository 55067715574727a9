#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TMWModel.h"

namespace hk::test {

// Distinct stand-ins for visual controls. The model only hands controls on and never touches
// them, so an address that is never dereferenced is enough to tell them apart.
VisualControl* FakeControl(const void* owner);

// The main window as the tests see it: records what the model asks of it.
class RecordingWindow : public TMWindowHost {
 public:
  void ClearList() override;
  void AddControl(VisualControl& control, std::string_view number) override;
  void ApplyOrder() override;
  void Repaint() override;
  void SetSize(int width, int height) override;
  void PreloadBitmap(std::string_view name) override;
  VisualControl* MainWindowControl() override { return FakeControl(this); }
  VisualControl* MainBrowserControl() override { return FakeControl(&calls); }

  // "ClearList", "ApplyOrder", "Repaint", "SetSize 800x600", "Bitmap name" in call order.
  std::vector<std::string> calls;
  // The z-order list since the last ClearList: (control, number) in the order added.
  std::vector<std::pair<VisualControl*, std::string>> zOrder;
  // The z-order list as it was at the last ApplyOrder.
  std::vector<std::pair<VisualControl*, std::string>> appliedOrder;
  // Names of test elements in the order they were freed.
  std::vector<std::string> freed;
};

// A project object that keeps every line handed to it: a stand-in for nested blocks (a
// button's action, a control's behaviour) in tests of this layer.
class RecordingMox : public TMMox {
 public:
  using TMMox::TMMox;
  void ReadProperty(std::string_view line, ReadMode mode) override;
  static TMMox& MakeFor(TMControl& control);

  std::vector<std::string> lines;
};

// A small element of its own for tests: "Name" and "Parent" (load mode; a parent must be the
// main dialog or a panel), whole-number "Left" and "Top", "Text", "ZOrder" into the window's
// z-order list; every other key is kept as read. Its members: "text" (Edit and Label kinds) and
// "url" (Toolweb). Its commands: "Show" (no parameter) and "Set Text" (expanded parameter).
class TestElement : public TMControl {
 public:
  explicit TestElement(TMWModel& owner);
  ~TestElement() override;

  void ReadProperty(std::string_view line, ReadMode mode) override;
  VisualControl* Control() const override { return FakeControl(this); }
  std::string MemberText(std::string_view member) const override;
  void RunStateSteps() override { ++stateSteps; }
  bool RunCommand(std::string_view command, const ParameterSource& parameter) override;

  int left = 0;
  int top = 0;
  std::string text;
  std::string url;
  TMControl* parent = nullptr;
  int stateSteps = 0;
  std::map<std::string, std::string, std::less<>> keys;  // other keys, last value wins
  std::vector<std::string> commands;                     // "Show", "Set Text=<parameter>"
};

// A button of its own: a TestElement whose block may also hold "Object=Action", read by a
// RecordingMox.
class TestButton : public TestElement {
 public:
  explicit TestButton(TMWModel& owner);
  RecordingMox& action;

 protected:
  bool ReadNestedBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;
};

// Gives model TestElements as its fixed objects and for the kinds "Panel", "Label", "Edit" and
// "Toolweb", and TestButtons for "Button".
void CompleteModel(TMWModel& model);

// A model with a recording window, TestElements as its fixed objects and for the kinds
// "Panel", "Label", "Edit" and "Toolweb", and TestButtons for "Button".
class TestProject {
 public:
  explicit TestProject(TMWModel::BehaviourMaker makeBehaviour = &RecordingMox::MakeFor);

  // Reads a project given as text; lines end at "\n".
  void Load(std::string_view text);
  // The element registered under name; fails the test when there is none.
  TestElement& Element(std::string_view name) const;

  RecordingWindow window;
  TMWModel model;
};

// Lines made in memory, as if read from the file "test.mox".
ProjectLines Lines(std::string_view text);

}  // namespace hk::test
