#pragma once

#include <string_view>
#include <vector>

#include "NameRegistry.h"
#include "TMMox.h"

namespace hk {

class TMActionList;
class TMControl;

// The behaviour of a control: named action lists that act as commands of the control and
// override its built-in command words of the same name.
class TMBehaviour : public TMMox {
 public:
  TMBehaviour(TMWModel& owner, TMControl& control);

  // Makes the behaviour of control, owned by the control's owner: the TMWModel::BehaviourMaker
  // that main windows give their model.
  static TMMox& MakeFor(TMControl& control);

  // The behaviour variant: an "ActionList" line makes an action list filed under the line's
  // value; the line after it is skipped unread and the list reads its block from there. Other
  // lines are passed over. Lists are appended every time a block is read.
  void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;

  // The first action list whose name equals name without regard to case, or none.
  TMActionList* FindActionList(std::string_view name) const { return lists_.Find(name); }

  const std::vector<NameRegistry<TMActionList>::Entry>& ActionLists() const {
    return lists_.Entries();
  }
  TMControl& Control() const { return control_; }

 private:
  TMControl& control_;
  NameRegistry<TMActionList> lists_;
};

}  // namespace hk
