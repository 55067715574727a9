#pragma once

#include <string>
#include <vector>

namespace hk {

// Project files are stored with every line but the header scrambled: each printable character
// (codes 32 to 126) is shifted within the 95 printable codes by
//   S = (line index mod kScrambleLineModulus) + (1-based column mod kScrambleColumnModulus).
// Tabs, control codes and bytes from 127 up pass through unchanged. The two moduli are part
// of the file format: the runtime that reads projects and the tool that writes them share
// these values, and they must never change once browsers have been built with them.
inline constexpr int kScrambleLineModulus = 11;
inline constexpr int kScrambleColumnModulus = 17;
static_assert(kScrambleLineModulus - 1 + kScrambleColumnModulus - 1 < 95);

// Descrambles lines 1 to the last in place; line 0, the header, stays as it is.
void DescrambleLines(std::vector<std::string>& lines);
// The inverse, for writers of project files: scrambles lines 1 to the last in place.
void ScrambleLines(std::vector<std::string>& lines);

}  // namespace hk
