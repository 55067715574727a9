#pragma once

#include "TMAction.h"

namespace hk {

class TMActionList;

// An action of an action list. Its parameter may read the fields of the parameter the list was
// called with: "param0", "param1", ... (the number is the up to three characters after
// "param").
class TMListAction : public TMAction {
 public:
  TMListAction(TMWModel& owner, TMActionList& list);

  TMActionList& List() const { return list_; }

 protected:
  // Adds the "param" words after the built-in words. A "param" word without a number raises,
  // which abandons this action only.
  std::string PlainWordValue(std::string_view word) const override;

 private:
  TMActionList& list_;
};

}  // namespace hk
