#include "TMAction.h"

#include <exception>

#include "TMActionList.h"
#include "TMBehaviour.h"
#include "TMWModel.h"
#include "Trace.h"

namespace hk {
namespace {

const char* OriginName(ActionOrigin origin) {
  switch (origin) {
    case ActionOrigin::Button: return "button";
    case ActionOrigin::Hook: return "hook";
    case ActionOrigin::List: return "list";
    case ActionOrigin::Script: return "script";
  }
  return "";
}

}  // namespace

// One run of an action as the trace shows it: a single line, written when the run knows where
// it goes (with the expanded parameter when it took one) or, at the latest, when it ends.
class TMAction::Run {
 public:
  explicit Run(const TMAction& action) : action_(action) {}
  ~Run() { Dispatched("nothing"); }

  void Dispatched(std::string_view via, const std::string* parameter = nullptr) {
    if (written_ || !Trace::On()) return;
    written_ = true;
    std::string line = std::string("action from=") + OriginName(action_.origin_) +
                       " target=" + Trace::Quote(action_.Target) +
                       " command=" + Trace::Quote(action_.Command);
    if (parameter) line += " parameter=" + Trace::Quote(*parameter);
    Trace::Line(line + " via=" + std::string(via));
  }

  void Failed(std::string_view what) {
    Dispatched("failed");
    if (Trace::On()) Trace::Line("action failed: " + std::string(what));
  }

 private:
  const TMAction& action_;
  bool written_ = false;
};

TMAction::TMAction(TMWModel& owner, ActionOrigin origin) : TMMox(owner), origin_(origin) {}

void TMAction::ReadProperty(std::string_view line, ReadMode) {
  const std::string_view key = KeyOf(line);
  if (key == "Target") Target = ValueOf(line);
  if (key == "Command") Command = ValueOf(line);
  if (key == "Parameter") Parameter = ValueOf(line);
}

void TMAction::Execute() {
  Run run(*this);
  try {
    Dispatch(run);
  } catch (const std::exception& error) {
    run.Failed(error.what());
  } catch (...) {
    run.Failed("unknown error");
  }
}

void TMAction::Dispatch(Run& run) {
  if (Target.empty()) return;
  TMWModel& model = Owner();
  auto* control = dynamic_cast<TMControl*>(model.FindObject(Target));
  if (RunBehaviour(control, run)) return;

  // Commands expand the parameter only when they take one, right before they act.
  const ParameterSource parameter = [this, &run] {
    std::string expanded = ExpandValue(Parameter);
    run.Dispatched("command", &expanded);
    return expanded;
  };
  // The fixed names are exact: "main dialog" finds the main dialog object below, which offers
  // no commands there.
  if (Target == "Main Dialog") {
    if (Command == "Change State") return model.ChangeState(parameter());
    if (Command == "Set State") return model.SetState(parameter());
    if (model.MainDialog().RunCommand(Command, parameter)) return run.Dispatched("command");
  } else if (Target == "Main Web") {
    if (model.MainWeb().RunCommand(Command, parameter)) return run.Dispatched("command");
  }
  if (!control || control == &model.MainDialog() || control == &model.MainWeb()) return;
  if (control->RunCommand(Command, parameter)) run.Dispatched("command");
}

// A behaviour overrides a command word of the same name on its control.
bool TMAction::RunBehaviour(TMControl* control, Run& run) {
  if (!control) return false;
  const auto* behaviour = dynamic_cast<const TMBehaviour*>(&control->Behaviour());
  TMActionList* list = behaviour ? behaviour->FindActionList(Command) : nullptr;
  if (!list) return false;
  const std::string expanded = ExpandValue(Parameter);
  run.Dispatched("behaviour", &expanded);
  list->Run(expanded);
  return true;
}

}  // namespace hk
