#include "TMWModel.h"

#include <stdexcept>

#include "ProjectValues.h"
#include "Trace.h"

namespace hk {
namespace {

// The kinds the model reads itself; element classes cannot take them over.
bool IsOwnKind(std::string_view kind) {
  return kind == "Bitmaps" || kind == "GlobalVars" || kind == "MainDialog" || kind == "Web" ||
         kind == "State";
}

// The rest of a state text after the first comma is at most this long.
constexpr std::size_t kMaxSizeText = 1000;

}  // namespace

TMWModel::TMWModel(TMWindowHost& window, BehaviourMaker makeBehaviour)
    : window_(window), makeBehaviour_(makeBehaviour), globals_(Make<TMGlobalVars>()) {}

TMWModel::~TMWModel() {
  // Newest first; each object is out of the list before its destructor runs.
  while (!owned_.empty()) {
    std::unique_ptr<TMMox> newest = std::move(owned_.back());
    owned_.pop_back();
    newest.reset();
  }
}

void TMWModel::SetFixedObjects(std::unique_ptr<TMControl> mainWeb,
                               std::unique_ptr<TMControl> mainDialog) {
  if (mainWeb_ || !mainWeb || !mainDialog)
    throw std::logic_error("the fixed objects of a main window are set once, both of them");
  mainWeb_ = &Adopt(std::move(mainWeb));
  mainWeb_->SetBlockKind("Web");
  mainWeb_->TakeName("Main Web");
  mainDialog_ = &Adopt(std::move(mainDialog));
  mainDialog_->SetBlockKind("MainDialog");
  mainDialog_->TakeName("Main Dialog");
}

void TMWModel::RegisterKind(std::string kind, ElementMaker make) {
  if (IsOwnKind(kind)) throw std::logic_error("the block kind " + kind + " is read by the model");
  kinds_[std::move(kind)] = std::move(make);
}

bool TMWModel::HasKind(std::string_view kind) const {
  return kinds_.count(std::string(kind)) != 0;
}

void TMWModel::LoadProject(const std::string& fileName) { LoadProject(ReadProjectLines(fileName)); }

void TMWModel::LoadProject(const ProjectLines& lines) {
  if (!mainWeb_) throw std::logic_error("the fixed objects must be set before a project is read");
  // Line 1 never belongs to the object description.
  for (std::size_t index = 2; index < lines.size(); ++index) {
    if (KeyOf(lines[index]) != "Object") continue;
    const std::string_view kind = ValueOf(lines[index]);
    if (kind == "Bitmaps") {
      ReadBitmaps(lines, index);
    } else if (kind == "GlobalVars") {
      globals_.ReadBlock(lines, index, ReadMode::Load);
    } else if (kind == "MainDialog") {
      mainDialog_->ReadBlock(lines, index, ReadMode::Load);
    } else if (kind == "Web") {
      mainWeb_->ReadBlock(lines, index, ReadMode::Load);
    } else if (const auto maker = kinds_.find(std::string(kind)); maker != kinds_.end()) {
      TMControl& element = Adopt(maker->second(*this));
      element.SetBlockKind(maker->first);
      element.ReadBlock(lines, index, ReadMode::Load);
    } else if (kind == "State") {
      ReadState(lines, index);
    } else if (Trace::On()) {
      // The lines of the block are then met one by one by this loop.
      Trace::Line("load: kind " + Trace::Quote(kind) + " passed over at " + lines.Where(index));
    }
  }
}

void TMWModel::ReadBitmaps(const ProjectLines& lines, std::size_t& index) {
  const std::size_t open = index;
  while (true) {
    const std::string& line = lines.Next(index, open);
    if (line == "end") break;
    window_.PreloadBitmap(ValueOf(line));
  }
}

void TMWModel::ReadState(const ProjectLines& lines, std::size_t& index) {
  TMState& state = Make<TMState>();
  // The line after the opening line gives the name, whatever its key.
  const std::string& nameLine = lines.Next(index, index, "endState");
  state.SetName(std::string(ValueOf(nameLine)));
  states_.Add(state.Name(), state);
  state.ReadBlock(lines, index, ReadMode::Load);
}

VisualControl* TMWModel::FindControl(std::string_view name) const {
  if (name == "Main Dialog") return window_.MainWindowControl();
  if (name == "Main Web") return window_.MainBrowserControl();
  const TMMox* object = FindObject(name);
  // The fixed objects have controls only under their exact names.
  if (object == mainWeb_ || object == mainDialog_) return nullptr;
  const auto* control = dynamic_cast<const TMControl*>(object);
  return control ? control->Control() : nullptr;
}

void TMWModel::SetState(std::string_view text) {
  movePanels_ = true;
  SwitchState(text);
}

void TMWModel::ChangeState(std::string_view text) {
  movePanels_ = false;
  SwitchState(text);
}

void TMWModel::SwitchState(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) {
    ApplyNamedState(text);
    return;
  }
  ApplyNamedState(text.substr(0, comma));
  const std::string_view size = text.substr(comma + 1, kMaxSizeText);
  const auto sizeComma = size.find(',');
  if (sizeComma == std::string_view::npos) return;  // no height: the size stays
  const auto width = TryInteger(size.substr(0, sizeComma));
  const auto height = TryInteger(size.substr(sizeComma + 1));
  if (width && height && *width > 0 && *height > 0) window_.SetSize(*width, *height);
}

void TMWModel::ApplyNamedState(std::string_view name) {
  const TMState* state = FindState(name);
  if (!state) {
    if (Trace::On()) Trace::Line("state: no state named " + Trace::Quote(name));
    return;
  }
  ApplyState(*state);
  currentState_ = std::string(name);
}

void TMWModel::ApplyState(const TMState& state) {
  window_.ClearList();
  const ProjectLines& lines = state.Lines();
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (KeyOf(lines[index]) != "Object") continue;
    if (TMControl* element = StateTarget(state, index)) {
      element->ReadBlock(lines, index, ReadMode::State);
      element->RunStateSteps();
    }
  }
  window_.ApplyOrder();
  window_.Repaint();
  if (Trace::On())
    Trace::Line("state: " + Trace::Quote(state.Name()) + " applied" +
                (movePanels_ ? " (SetState)" : " (ChangeState)"));
}

// The element that the state block opened at index updates, or nothing when the block is to
// be passed over; its lines are then met one by one by the walk.
TMControl* TMWModel::StateTarget(const TMState& state, std::size_t index) const {
  const ProjectLines& lines = state.Lines();
  const std::string_view kind = ValueOf(lines[index]);
  if (kind == "MainDialog") return mainDialog_;
  if (kind == "Web") return mainWeb_;
  const auto passedOver = [&](const std::string& why) {
    Trace::Line("state: " + Trace::Quote(state.Name()) + ": block " + Trace::Quote(kind) + " at " +
                lines.Where(index) + " passed over: " + why);
  };
  if (!HasKind(kind)) {
    if (Trace::On()) passedOver("not an element kind");
    return nullptr;
  }
  // The line after the opening line names the element, whatever its key.
  std::size_t nameIndex = index;
  const std::string_view name = ValueOf(lines.Next(nameIndex, index));
  auto* element = dynamic_cast<TMControl*>(FindObject(name));
  if (!element || element->BlockKind() != kind) {
    if (Trace::On())
      passedOver(element ? Trace::Quote(name) + " is a " + element->BlockKind()
                         : "no object named " + Trace::Quote(name));
    return nullptr;
  }
  return element;
}

}  // namespace hk
