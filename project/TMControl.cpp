/*
 * Base element reading. The constructor gets the behaviour from the owner, TakeName registers the
 * element, and ReadBlock walks lines until "end", handing nested blocks to ReadNestedBlock and the
 * rest to ReadPropertyAt.
 */
#include "TMControl.h"

#include "TMWModel.h"

namespace hk {

TMControl::TMControl(TMWModel& owner) : TMMox(owner), behaviour_(owner.MakeBehaviour(*this)) {}

void TMControl::TakeName(std::string_view name) {
  SetName(std::string(name));
  Owner().Register(Name(), *this);
}

void TMControl::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  const std::size_t open = index;
  // After a nested block the index rests on that block's "end", so this Next steps past it rather
  // than ending the outer block.
  while (lines.Next(index, open) != "end") {
    if (!ReadNestedBlock(lines, index, mode)) ReadPropertyAt(lines, index, open, mode);
  }
}

bool TMControl::ReadNestedBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  if (lines[index] != "Object=Behaviour") return false;
  behaviour_.ReadBlock(lines, index, mode);
  return true;
}

std::string TMControl::MemberText(std::string_view) const { return {}; }

// The base element knows no command words.
bool TMControl::RunCommand(std::string_view, const ParameterSource&) { return false; }

}  // namespace hk
