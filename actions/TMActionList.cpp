/*
 * Builds an action list from its block and runs it. Each "Object=Action" line gets a list action
 * made by the model and kept in order. Run pushes the call's parameter onto a stack that those
 * actions read through ParameterField while they execute. The nesting depth is a counter held by
 * the model for all lists, so the cap counts lists calling each other, not just one list calling
 * itself.
 */
#include "TMActionList.h"

#include "TMListAction.h"
#include "TMWModel.h"
#include "Trace.h"

namespace hk {
namespace {

// After each comma the rest of a parameter is cut to this length.
constexpr std::size_t kMaxParameterRest = 1000;

}  // namespace

void TMActionList::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  const std::size_t open = index;
  while (true) {
    const std::string& line = lines.Next(index, open);
    if (line == "end") break;
    if (line != "Object=Action") continue;
    TMListAction& action = Owner().Make<TMListAction>(*this);
    actions_.push_back(&action);
    action.ReadBlock(lines, index, mode);
  }
}

void TMActionList::Run(std::string parameter) {
  int& depth = Owner().ListRunDepth();
  if (depth >= kMaxListRunDepth) {
    if (Trace::On())
      Trace::Line("behaviour: " + std::to_string(kMaxListRunDepth) +
                  " action lists already run inside each other; " + Trace::Quote(Name()) +
                  " not run");
    return;
  }
  // Undone however the run ends.
  struct Nesting {
    int& depth;
    std::vector<std::string>& parameters;
    ~Nesting() {
      parameters.pop_back();
      --depth;
    }
  };
  // Nesting is built only after both the push and the increment, and its destructor undoes both
  // when the run leaves this scope.
  parameters_.push_back(std::move(parameter));
  ++depth;
  const Nesting nesting{depth, parameters_};
  const std::size_t count = actions_.size();
  // The count is taken once, so actions appended to this list during the run wait for the next
  // call.
  for (std::size_t i = 0; i < count; ++i) actions_[i]->Execute();
}

std::string TMActionList::ParameterField(std::size_t index) const {
  if (parameters_.empty()) return {};
  std::string_view rest = parameters_.back();
  for (std::size_t field = 0; !rest.empty(); ++field) {
    const auto comma = rest.find(',');
    // For "a,,b", fields 0, 1 and 2 are "a", "" and "b". Field 3 ends the loop at the missing
    // comma and gives "". For "a," the rest becomes empty, so field 1 is "".
    if (field == index) return std::string(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    // Only the first 1000 bytes after each comma are kept, so later fields come from that cut
    // text.
    rest = rest.substr(comma + 1, kMaxParameterRest);
  }
  return {};
}

}  // namespace hk
