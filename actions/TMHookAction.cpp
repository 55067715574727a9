/*
 * Extends an action with the hook keys and with the word "scan", which reads the event text last
 * set on the action's hook list.
 */
#include "TMHookAction.h"

#include "ProjectValues.h"
#include "TMHooks.h"

namespace hk {

TMHookAction::TMHookAction(TMWModel& owner, TMHooks& hooks)
    : TMAction(owner, ActionOrigin::Hook), hooks_(hooks) {}

void TMHookAction::ReadProperty(std::string_view line, ReadMode mode) {
  TMAction::ReadProperty(line, mode);
  const std::string_view key = KeyOf(line);
  if (key == "Fuzzy") Fuzzy = IsOn(ValueOf(line));
  if (key == "Cancel") Cancel = IsOn(ValueOf(line));
  if (key == "Source") Source = ValueOf(line);
}

bool TMHookAction::Matches(std::string_view pattern, std::string_view text) const {
  if (Fuzzy) return !pattern.empty() && text.find(pattern) != std::string_view::npos;
  return pattern == text;
}

std::string TMHookAction::PlainWordValue(std::string_view word) const {
  std::string value = GlobalWordValue(word);
  // The event text goes in front of whatever the global variables gave. For example, a global
  // "scan" of "abc" and an event "x" give "xabc", which then passes through the built-in words.
  if (AsciiLower(word) == "scan") value.insert(0, hooks_.EventText());
  return BuiltInWordValue(word, std::move(value));
}

}  // namespace hk
