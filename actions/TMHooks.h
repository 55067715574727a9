#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TMMox.h"

namespace hk {

class TMHookAction;

// The hook list of a web pane: (pattern, hook action) pairs in the order of the block's "Hook"
// lines, and the text of the pane's latest event, which the pane sets before it fires hooks and
// which hook actions read as the placeholder "scan".
class TMHooks : public TMMox {
 public:
  TMHooks(TMWModel& owner, const TMMox& pane);

  // The hooks variant: a "Hook" line makes a hook action filed under the line's value; the line
  // after it is skipped unread and the hook action reads its block from there. Other lines are
  // passed over. Entries are appended every time a block is read.
  void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;

  const std::string& EventText() const { return eventText_; }
  void SetEventText(std::string text) { eventText_ = std::move(text); }

  // Runs every URL hook (source beginning with "URL") that matches url, in list order; after
  // each one's action, cancel becomes that hook's Cancel, so the last matching hook decides.
  void FireUrlHooks(std::string_view url, bool& cancel);
  // Runs every hook whose source is exactly "Title Change" and that matches title.
  void FireTitleHooks(std::string_view title);
  // Runs every hook whose source contains "Status" and that matches status; returns whether one
  // of them also had "Silent" in its source.
  bool FireStatusHooks(std::string_view status);

  struct Entry {
    std::string pattern;
    TMHookAction* action;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  // Runs the action of every hook for which watches(source) holds and that matches text;
  // after(action) follows each run. Hooks added while firing wait for the next event.
  template <class Watches, class After>
  void Fire(std::string_view text, Watches watches, After after);

  const TMMox& pane_;
  std::vector<Entry> entries_;
  std::string eventText_;
};

}  // namespace hk
