/*
 * Reads a pane's hooks and fires them. Each "Hook" line adds a (pattern, hook action) entry. The
 * three Fire functions hand Fire a filter on the hook's Source and a step to run after each
 * matching action. Fire copies the text and walks only the entries present when it starts, so
 * actions that raise nested events or add hooks do not change which entries this event checks.
 */
#include "TMHooks.h"

#include "NamedBlocks.h"
#include "TMHookAction.h"
#include "TMWModel.h"
#include "Trace.h"

namespace hk {

TMHooks::TMHooks(TMWModel& owner, const TMMox& pane) : TMMox(owner), pane_(pane) {}

void TMHooks::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  ReadNamedBlocks(lines, index, mode, "Hook", [this](std::string_view pattern) -> TMMox& {
    TMHookAction& action = Owner().Make<TMHookAction>(*this);
    entries_.push_back({std::string(pattern), &action});
    return action;
  });
}

template <class Watches, class After>
void TMHooks::Fire(std::string_view text, Watches watches, After after) {
  const std::string event(text);  // matching uses this event's text, whatever nested ones do
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The entry is copied because an action may append to entries_ and move its storage, which
    // would leave a reference dangling.
    const Entry entry = entries_[i];
    TMHookAction& action = *entry.action;
    // The source filter runs first, so a hook watching another kind of event is skipped even when
    // its pattern matches.
    if (!watches(action.Source) || !action.Matches(entry.pattern, event)) continue;
    if (Trace::On())
      Trace::Line("hook pane=" + Trace::Quote(pane_.Name()) + " source=" +
                  Trace::Quote(action.Source) + " pattern=" + Trace::Quote(entry.pattern) +
                  " cancel=" + (action.Cancel ? "1" : "0") + " text=" + Trace::Quote(event));
    // Execute swallows failures, so after still runs for a hook whose action failed. For URL
    // hooks, its Cancel still counts.
    action.Execute();
    after(action);
  }
}

void TMHooks::FireUrlHooks(std::string_view url, bool& cancel) {
  Fire(
      url, [](std::string_view source) { return source.starts_with("URL"); },
      [&cancel](const TMHookAction& action) { cancel = action.Cancel; });
}

void TMHooks::FireTitleHooks(std::string_view title) {
  Fire(
      title, [](std::string_view source) { return source == "Title Change"; },
      [](const TMHookAction&) {});
}

bool TMHooks::FireStatusHooks(std::string_view status) {
  bool silent = false;
  Fire(
      status, [](std::string_view source) { return source.find("Status") != std::string_view::npos; },
      [&silent](const TMHookAction& action) {
        if (action.Source.find("Silent") != std::string::npos) silent = true;
      });
  return silent;
}

}  // namespace hk
