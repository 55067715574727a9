/*
 * Makes a control's behaviour and fills it from its block. Each "ActionList" line adds one action
 * list, owned by the model and filed under its name, where FindActionList looks it up.
 */
#include "TMBehaviour.h"

#include "NamedBlocks.h"
#include "TMActionList.h"
#include "TMWModel.h"

namespace hk {

TMBehaviour::TMBehaviour(TMWModel& owner, TMControl& control) : TMMox(owner), control_(control) {}

TMMox& TMBehaviour::MakeFor(TMControl& control) {
  return control.Owner().Make<TMBehaviour>(control);
}

void TMBehaviour::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  ReadNamedBlocks(lines, index, mode, "ActionList", [this](std::string_view name) -> TMMox& {
    TMActionList& list = Owner().Make<TMActionList>();
    list.SetName(std::string(name));
    lists_.Add(list.Name(), list);
    return list;
  });
}

}  // namespace hk
