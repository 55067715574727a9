#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NameRegistry.h"
#include "ProjectLines.h"
#include "TMControl.h"
#include "TMGlobalVars.h"
#include "TMMox.h"
#include "TMState.h"
#include "TMWindowHost.h"

namespace hk {

// The model of one main window: the project objects it owns, its object and state registries,
// its current state, its global variables and its two fixed objects ("Main Web" and
// "Main Dialog"). It is kept apart from the window (TMWBuilder, which owns one) so that reading
// a project, applying states and running actions need no screen: whatever the model needs of
// the window goes through TMWindowHost, and everything here is tested without a display.
//
// The layers above complete the model: they supply the behaviour class of controls, the two
// fixed objects and, for each element block kind, the class that reads such blocks.
class TMWModel {
 public:
  // Makes the behaviour of a control (TMBehaviour of the actions layer), owned by the model.
  using BehaviourMaker = TMMox& (*)(TMControl& control);
  // Makes a new element for a block of its kind; the model takes it over.
  using ElementMaker = std::function<std::unique_ptr<TMControl>(TMWModel& owner)>;

  TMWModel(TMWindowHost& window, BehaviourMaker makeBehaviour);
  // Frees the owned objects, the most recently made first.
  ~TMWModel();
  TMWModel(const TMWModel&) = delete;
  TMWModel& operator=(const TMWModel&) = delete;

  TMWindowHost& Window() const { return window_; }

  // Ownership: every project object belongs to the model, nested ones included.
  template <class T, class... Args>
  T& Make(Args&&... args) {
    return Adopt(std::make_unique<T>(*this, std::forward<Args>(args)...));
  }
  template <class T>
  T& Adopt(std::unique_ptr<T> object) {
    T& adopted = *object;
    owned_.push_back(std::move(object));
    return adopted;
  }
  TMMox& MakeBehaviour(TMControl& control) { return makeBehaviour_(control); }

  // Takes over the main web pane and the main dialog, names them "Main Web" and "Main Dialog"
  // and enters them first in the object registry, in that order. Needed before LoadProject.
  void SetFixedObjects(std::unique_ptr<TMControl> mainWeb, std::unique_ptr<TMControl> mainDialog);
  TMControl& MainWeb() const { return *mainWeb_; }
  TMControl& MainDialog() const { return *mainDialog_; }
  TMGlobalVars& GlobalVars() const { return globals_; }

  // The class that reads top-level blocks of kind ("Panel", "Button", ...): for each such block
  // the model makes one, owns it and lets it read the block in load mode at once; what an
  // element does once its block is read (a button enables its control) it does at the end of
  // its ReadBlock. State blocks of the kind update the element of that name and kind, then run
  // its RunStateSteps. The kinds the model reads itself (Bitmaps, GlobalVars, MainDialog, Web,
  // State) cannot be registered.
  void RegisterKind(std::string kind, ElementMaker make);
  template <class T>
  void RegisterKind(std::string kind) {
    RegisterKind(std::move(kind), [](TMWModel& owner) { return std::make_unique<T>(owner); });
  }
  bool HasKind(std::string_view kind) const;

  // Reads the project file and makes its objects, in file order. Raises ProjectError with the
  // file, and where it applies the line and the open block, when the project cannot be read.
  void LoadProject(const std::string& fileName);
  void LoadProject(const ProjectLines& lines);

  // The object registry. Elements enter themselves when they read their "Name" key.
  void Register(std::string name, TMMox& object) { objects_.Add(std::move(name), object); }
  // The first object registered under name, compared without regard to case.
  TMMox* FindObject(std::string_view name) const { return objects_.Find(name); }
  // The main window for exactly "Main Dialog", its browser for exactly "Main Web", otherwise the
  // visual control of the object FindObject gives, or nothing.
  VisualControl* FindControl(std::string_view name) const;
  const std::vector<NameRegistry<TMMox>::Entry>& Objects() const { return objects_.Entries(); }

  // States.
  TMState* FindState(std::string_view name) const { return states_.Find(name); }
  const std::string& CurrentStateName() const { return currentState_; }
  // Set by SetState, cleared by ChangeState: free panels apply their "Top" only while it is on.
  bool MovePanels() const { return movePanels_; }
  // Apply the state named by text, which may be followed by ",width,height" to resize the main
  // window. An unknown name is ignored; errors of the application propagate.
  void SetState(std::string_view text);
  void ChangeState(std::string_view text);
  void ApplyState(const TMState& state);

  // How deeply action lists are running inside each other just now (the action runner's guard
  // against behaviours that call themselves).
  int& ListRunDepth() { return listRunDepth_; }

 private:
  void SwitchState(std::string_view text);
  void ApplyNamedState(std::string_view name);
  void ReadBitmaps(const ProjectLines& lines, std::size_t& index);
  void ReadState(const ProjectLines& lines, std::size_t& index);
  TMControl* StateTarget(const TMState& state, std::size_t index) const;

  TMWindowHost& window_;
  BehaviourMaker makeBehaviour_;
  std::vector<std::unique_ptr<TMMox>> owned_;
  TMGlobalVars& globals_;
  TMControl* mainWeb_ = nullptr;
  TMControl* mainDialog_ = nullptr;
  std::unordered_map<std::string, ElementMaker> kinds_;
  NameRegistry<TMMox> objects_;
  NameRegistry<TMState> states_;
  std::string currentState_;
  bool movePanels_ = false;
  int listRunDepth_ = 0;
};

}  // namespace hk
