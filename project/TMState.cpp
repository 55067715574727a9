/*
 * Stores a state's raw lines so they can be parsed again each time the state is applied.
 */
#include "TMState.h"

namespace hk {

void TMState::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode) {
  const std::size_t open = index;
  lines_.source = lines.source;
  // The stored lines start one past the opening line, so line numbers in errors still match the
  // file.
  lines_.firstLineNumber = lines.firstLineNumber + index + 1;
  while (true) {
    const std::string& line = lines.Next(index, open, "endState");
    if (line == "endState") break;
    lines_.lines.push_back(line);
  }
}

}  // namespace hk
