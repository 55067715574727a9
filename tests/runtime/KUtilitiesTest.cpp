/*
 * Tests small helpers: dropping the last space-separated word, a counting component-name
 * generator, and folders derived from XDG_DATA_HOME, XDG_CONFIG_HOME and HOME.
 */
#include "KUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace hk {
namespace {

TEST(KUtilities, StripLastWord) {
  EXPECT_EQ(StripLastWord("notepad.exe readme.txt"), "notepad.exe");
  // A single word, or one word after a leading space, leaves empty text.
  EXPECT_EQ(StripLastWord("notepad.exe"), "");
  EXPECT_EQ(StripLastWord(" readme.txt"), "");
  EXPECT_EQ(StripLastWord("a b c"), "a b");
}

TEST(KUtilities, NextComponentNameCountsUp) {
  const std::string first = NextComponentName();
  ASSERT_EQ(first.rfind("Moxweb", 0), 0u);
  // The counter is shared by every caller in the process, so the test checks only a step of one
  // from whatever value it had.
  const int n = std::stoi(first.substr(6));
  EXPECT_EQ(NextComponentName(), "Moxweb" + std::to_string(n + 1));
}

TEST(KUtilities, FoldersFollowTheEnvironment) {
  ::setenv("XDG_DATA_HOME", "/tmp/hk-data", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/hk-config", 1);
  EXPECT_EQ(ProgramFilesFolder(), "/tmp/hk-data/");
  // Of the indices tried, only 1, 4, 7 and 8 give folders; 7 gives the same folder as 4. The
  // others give "".
  EXPECT_EQ(ShellFolder(1), "/tmp/hk-data/Favorites");
  EXPECT_EQ(ShellFolder(4), "/tmp/hk-data/applications");
  EXPECT_EQ(ShellFolder(7), ShellFolder(4));
  EXPECT_EQ(ShellFolder(8), "/tmp/hk-config/autostart");
  for (int index : {-1, 3, 5, 6, 10}) EXPECT_EQ(ShellFolder(index), "") << index;
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", "/tmp/hk-home", 1);
  // A relative XDG_DATA_HOME is not used, so the folder falls back to HOME plus ".local/share/".
  EXPECT_EQ(ProgramFilesFolder(), "/tmp/hk-home/.local/share/");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(TempFolder().back(), '/');
}

}  // namespace
}  // namespace hk
