#pragma once

#include <string>
#include <string_view>

#include "TMMox.h"

namespace hk {

class TMControl;

// Where an action was started from; the trace tells authors.
enum class ActionOrigin { Button, Hook, List, Script };

// The unit of behaviour of a project: a target, a command word and a parameter.
class TMAction : public TMMox {
 public:
  explicit TMAction(TMWModel& owner, ActionOrigin origin = ActionOrigin::Button);

  std::string Target;
  std::string Command;
  std::string Parameter;  // may hold placeholders; expanded when a command takes it

  // The keys "Target", "Command" and "Parameter" (exact); other keys are ignored.
  void ReadProperty(std::string_view line, ReadMode mode) override;

  // Runs the action: a behaviour's action list named like the command, else "Change State" and
  // "Set State" of "Main Dialog", else the command word as the fixed target or the named element
  // performs it (TMControl::RunCommand, the one place where element classes add commands).
  // Never raises: every failure inside is swallowed.
  void Execute();

 private:
  class Run;
  void Dispatch(Run& run);
  bool RunBehaviour(TMControl* control, Run& run);

  ActionOrigin origin_;
};

}  // namespace hk
