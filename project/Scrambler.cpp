#include "Scrambler.h"

namespace hk {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
constexpr int kPrintableCount = kLastPrintable - kFirstPrintable + 1;

// Shifts every printable character of lines 1 onward by +S (direction 1) or -S (direction -1),
// wrapping within the printable range. The column part is counted up instead of divided.
void ShiftLines(std::vector<std::string>& lines, int direction) {
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const int linePart = static_cast<int>(index % kScrambleLineModulus);
    int columnPart = 0;
    for (char& c : lines[index]) {
      if (++columnPart == kScrambleColumnModulus) columnPart = 0;
      const int code = static_cast<unsigned char>(c);
      if (code < kFirstPrintable || code > kLastPrintable) continue;
      int shifted = code + direction * (linePart + columnPart);
      if (shifted < kFirstPrintable) shifted += kPrintableCount;
      if (shifted > kLastPrintable) shifted -= kPrintableCount;
      c = static_cast<char>(shifted);
    }
  }
}

}  // namespace

void DescrambleLines(std::vector<std::string>& lines) { ShiftLines(lines, -1); }

void ScrambleLines(std::vector<std::string>& lines) { ShiftLines(lines, 1); }

}  // namespace hk
