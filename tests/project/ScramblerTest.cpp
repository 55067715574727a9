#include "Scrambler.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(Scrambler, DescramblingUndoesScramblingOfEveryPrintableCharacterEverywhere) {
  std::string printable;
  for (int code = 32; code <= 126; ++code) printable += static_cast<char>(code);
  // Enough lines and columns to meet every line and column part.
  std::vector<std::string> lines(kScrambleLineModulus * 2 + 1, printable + printable);
  lines[0] = "header stays";
  std::vector<std::string> stored = lines;
  ScrambleLines(stored);
  EXPECT_EQ(stored[0], "header stays");
  EXPECT_NE(stored[1], lines[1]);
  DescrambleLines(stored);
  EXPECT_EQ(stored, lines);
}

TEST(Scrambler, ShiftsByLineAndColumnAndWrapsWithinPrintableCodes) {
  // Line 1, column 1: the shift is 1 + 1. A blank moves below 32 and wraps to the top.
  std::vector<std::string> lines = {"h", " ", "A"};
  DescrambleLines(lines);
  EXPECT_EQ(lines[1], std::string(1, static_cast<char>(32 - 2 + 95)));
  EXPECT_EQ(lines[2], std::string(1, static_cast<char>('A' - (2 + 1))));
  // Column kScrambleColumnModulus adds no column part.
  std::string line(kScrambleColumnModulus, 'z');
  std::vector<std::string> longer = {"h", line};
  DescrambleLines(longer);
  EXPECT_EQ(longer[1].back(), 'z' - 1);
}

TEST(Scrambler, LeavesTabsControlCodesAndHighBytesAlone) {
  const std::string untouched = "\t\x01\x7f\x80\xe9\xff";
  std::vector<std::string> lines = {"h", untouched, untouched};
  DescrambleLines(lines);
  EXPECT_EQ(lines[1], untouched);
  ScrambleLines(lines);
  EXPECT_EQ(lines[2], untouched);
}

}  // namespace
}  // namespace hk
