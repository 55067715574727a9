/*
 * Lets a list action's parameter read the fields of the parameter its list was called with.
 */
#include "TMListAction.h"

#include <stdexcept>

#include "ProjectValues.h"
#include "TMActionList.h"

namespace hk {

TMListAction::TMListAction(TMWModel& owner, TMActionList& list)
    : TMAction(owner, ActionOrigin::List), list_(list) {}

std::string TMListAction::PlainWordValue(std::string_view word) const {
  std::string value = BuiltInWordValue(word, GlobalWordValue(word));
  if (AsciiLower(word).starts_with("param")) {
    // For "param12" the characters "12" go to ToInteger. A negative result raises out_of_range,
    // which Execute catches and traces as this action's failure.
    const int field = ToInteger(word.substr(5, 3));
    if (field < 0) throw std::out_of_range("no parameter field " + std::to_string(field));
    value.insert(0, list_.ParameterField(static_cast<std::size_t>(field)));
  }
  return value;
}

}  // namespace hk
