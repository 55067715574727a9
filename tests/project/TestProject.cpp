/*
 * Implements the test doubles. RecordingWindow writes each request of the model into its lists,
 * RecordingMox keeps every line it is given, TestElement reads a small set of keys into public
 * fields, and TestButton sends an "Action" block to its own RecordingMox. CompleteModel registers
 * these kinds with a model. TestProject builds its window before its model, so the window exists
 * when the model is given it.
 */
#include "TestProject.h"

#include <gtest/gtest.h>

#include "ProjectValues.h"

namespace hk::test {

VisualControl* FakeControl(const void* owner) {
  // The address is only compared, so each distinct object gives a distinct control.
  return reinterpret_cast<VisualControl*>(const_cast<void*>(owner));
}

void RecordingWindow::ClearList() {
  calls.push_back("ClearList");
  // Emptying the list here leaves zOrder with only the entries added since, which is how a state's
  // ZOrder keys replace those from the load.
  zOrder.clear();
}

void RecordingWindow::AddControl(VisualControl& control, std::string_view number) {
  zOrder.emplace_back(&control, std::string(number));
}

void RecordingWindow::ApplyOrder() {
  calls.push_back("ApplyOrder");
  // A copy, so later AddControl calls do not change what the tests see as applied.
  appliedOrder = zOrder;
}

void RecordingWindow::Repaint() { calls.push_back("Repaint"); }

void RecordingWindow::SetSize(int width, int height) {
  calls.push_back("SetSize " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingWindow::PreloadBitmap(std::string_view name) {
  calls.push_back("Bitmap " + std::string(name));
}

void RecordingMox::ReadProperty(std::string_view line, ReadMode) { lines.emplace_back(line); }

TMMox& RecordingMox::MakeFor(TMControl& control) { return control.Owner().Make<RecordingMox>(); }

TestElement::TestElement(TMWModel& owner) : TMControl(owner) {}

TestElement::~TestElement() {
  // The model's window may be another kind of host; only a RecordingWindow records the name.
  if (auto* window = dynamic_cast<RecordingWindow*>(&Owner().Window()))
    window->freed.push_back(Name());
}

void TestElement::ReadProperty(std::string_view line, ReadMode mode) {
  const std::string_view key = KeyOf(line);
  const std::string_view value = ValueOf(line);
  if (key == "Name" || key == "Parent") {
    // Outside Load mode, Name and Parent are ignored, so applying a state neither renames nor
    // reparents.
    if (mode != ReadMode::Load) return;
    if (key == "Name") return TakeName(value);
    // The lookup happens when the line is read, so an object registered later is not found. Any
    // kind other than MainDialog or Panel leaves parent as it was.
    auto* found = dynamic_cast<TMControl*>(Owner().FindObject(value));
    if (found && (found->BlockKind() == "MainDialog" || found->BlockKind() == "Panel"))
      parent = found;
  } else if (key == "Left") {
    left = ToInteger(value);
  } else if (key == "Top") {
    top = ToInteger(value);
  } else if (key == "Text") {
    text = value;
  } else if (key == "ZOrder") {
    // The number goes to the window as text, unconverted.
    Owner().Window().AddControl(*Control(), value);
  } else {
    keys.insert_or_assign(std::string(key), std::string(value));
  }
}

std::string TestElement::MemberText(std::string_view member) const {
  if (member == "text" && (BlockKind() == "Edit" || BlockKind() == "Label")) return text;
  if (member == "url" && BlockKind() == "Toolweb") return url;
  return {};
}

bool TestElement::RunCommand(std::string_view command, const ParameterSource& parameter) {
  if (command == "Show") {
    commands.push_back("Show");
    return true;
  }
  if (command == "Set Text") {
    // The parameter source is called only for this command.
    text = parameter();
    commands.push_back("Set Text=" + text);
    return true;
  }
  return false;
}

TestButton::TestButton(TMWModel& owner)
    : TestElement(owner), action(owner.Make<RecordingMox>()) {}

bool TestButton::ReadNestedBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  // Any other nested block, such as Behaviour, goes to the base class's reading.
  if (lines[index] != "Object=Action") return TestElement::ReadNestedBlock(lines, index, mode);
  action.ReadBlock(lines, index, mode);
  return true;
}

void CompleteModel(TMWModel& model) {
  model.SetFixedObjects(std::make_unique<TestElement>(model), std::make_unique<TestElement>(model));
  for (const char* kind : {"Panel", "Label", "Edit", "Toolweb"})
    model.RegisterKind<TestElement>(kind);
  model.RegisterKind<TestButton>("Button");
}

TestProject::TestProject(TMWModel::BehaviourMaker makeBehaviour) : model(window, makeBehaviour) {
  CompleteModel(model);
}

void TestProject::Load(std::string_view text) { model.LoadProject(Lines(text)); }

TestElement& TestProject::Element(std::string_view name) const {
  auto* element = dynamic_cast<TestElement*>(model.FindObject(name));
  if (!element) {
    ADD_FAILURE() << "no element named " << name;
    // Throws after recording the failure, since there is no element to return a reference to.
    throw std::runtime_error("no element named " + std::string(name));
  }
  return *element;
}

ProjectLines Lines(std::string_view text) { return ProjectLines{SplitLines(text), "test.mox", 1}; }

}  // namespace hk::test
