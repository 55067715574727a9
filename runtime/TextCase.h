#pragma once

#include <string>
#include <string_view>

namespace hk {

// Compares two texts without regard to case, Unicode-aware (texts that are not UTF-8 are
// read as Windows-1252 first). Object, state and action-list names compare this way.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// The case-folded form of a text, for keys of maps that ignore case.
std::string FoldCase(std::string_view text);

}  // namespace hk
