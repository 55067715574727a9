/*
 * Keeps each GlobalVars line whole and scans the lines in order on each lookup, splitting key from
 * value only when asked.
 */
#include "TMGlobalVars.h"

namespace hk {

void TMGlobalVars::ReadProperty(std::string_view line, ReadMode) { lines_.emplace_back(line); }

const std::string* TMGlobalVars::Find(std::string_view name) const {
  // Scanning from the front makes the first of several lines with the same key win.
  for (const auto& line : lines_)
    if (KeyOf(line) == name) return &line;
  return nullptr;
}

bool TMGlobalVars::HasVariable(std::string_view name) const { return Find(name) != nullptr; }

std::string TMGlobalVars::GetVariable(std::string_view name) const {
  const std::string* line = Find(name);
  return line ? std::string(ValueOf(*line)) : std::string();
}

}  // namespace hk
