#pragma once

#include "TMAction.h"

namespace hk {

class TMHooks;

// The action of one hook: runs when an event of its kind (Source) carries a matching text.
class TMHookAction : public TMAction {
 public:
  TMHookAction(TMWModel& owner, TMHooks& hooks);

  bool Fuzzy = false;   // match anywhere in the text instead of the whole text
  bool Cancel = false;  // for URL hooks: cancel the navigation
  std::string Source;   // the kind of event watched: "URL...", "Title Change", "...Status..."

  // The action keys, then "Fuzzy", "Cancel" (on for "1") and "Source".
  void ReadProperty(std::string_view line, ReadMode mode) override;

  // Fuzzy: pattern occurs in text (an empty pattern never matches); otherwise pattern equals
  // text. Both with case.
  bool Matches(std::string_view pattern, std::string_view text) const;

  TMHooks& Hooks() const { return hooks_; }

 protected:
  // Adds the word "scan", the text of the event being fired, after the global variables.
  std::string PlainWordValue(std::string_view word) const override;

 private:
  TMHooks& hooks_;
};

}  // namespace hk
