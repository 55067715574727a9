/*
 * Tests case-insensitive comparison that also folds non-ASCII letters and treats a Windows-1252
 * byte and its UTF-8 form as the same letter. A trailing space still makes two texts differ.
 */
#include "TextCase.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(TextCase, ComparesWithoutRegardToCaseBeyondAscii) {
  EXPECT_TRUE(SameTextIgnoringCase("Main Web", "main web"));
  EXPECT_TRUE(SameTextIgnoringCase("\xC3\x84rger", "\xC3\xA4RGER"));  // UTF-8 A-umlaut
  EXPECT_TRUE(SameTextIgnoringCase("\xC4rger", "\xC3\xA4rger"));      // 1252 vs UTF-8
  EXPECT_FALSE(SameTextIgnoringCase("Main Web", "Main Web "));
  EXPECT_FALSE(SameTextIgnoringCase("", "x"));
  EXPECT_EQ(FoldCase("NiGHT"), "night");
}

}  // namespace
}  // namespace hk
