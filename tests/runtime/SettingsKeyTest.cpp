/*
 * Tests settings keys kept as files at XDG_CONFIG_HOME/Tessaly/<name>.ini. The tests cover opening
 * with and without creation, round trips of arbitrary names and texts, two handles sharing one
 * file, replacement of the file on save, and ReplaceAll. Each test gets a fresh config folder from
 * the fixture.
 */
#include "SettingsKey.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>


namespace hk {
namespace {

class SettingsKeyTest : public ::testing::Test {
 protected:
  test::TempFolder config_;
  // Declared after config_, so the folder exists before the variable points at it. Members are
  // destroyed in reverse order, so the environment is restored before the folder goes.
  test::ScopedEnvironment home_{"XDG_CONFIG_HOME", config_.path()};
};

TEST_F(SettingsKeyTest, OpensOnlyWhatExistsUnlessAskedToCreate) {
  // Without create, a key whose file is missing does not open. Creating it writes the file, so a
  // later non-creating open succeeds.
  EXPECT_FALSE(SettingsKey::Open("Harbor Kite", false));
  auto key = SettingsKey::Open("Harbor Kite", true);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->FilePath(), config_ / "Tessaly/Harbor Kite.ini");
  EXPECT_FALSE(key->ReadText("Search"));
  EXPECT_TRUE(SettingsKey::Open("Harbor Kite", false));
  // Empty names and names containing a slash or ".." are refused, even with create.
  for (const char* bad : {"", "a/b", "../x"}) EXPECT_FALSE(SettingsKey::Open(bad, true)) << bad;
}

TEST_F(SettingsKeyTest, ValuesSurviveARestartWithAnyNameAndText) {
  struct Case {
    std::string name, text;
  };
  // The cases cover an empty name, '=', brackets and a leading '#' in names, and newline, tab,
  // non-ASCII and empty text. The file format must carry all of them unchanged.
  const std::vector<Case> cases = {
      {"Search", "harbour kite"},
      {"", "the unnamed value"},
      {" a=b [c] ", "line one\nline two\ttab"},
      {"#not a comment", "; not a comment either"},
      {"50% Süße", "Grüße, 漢字 and 😀"},
      {"Empty", ""},
  };
  {
    auto key = SettingsKey::Open("Harbor Kite", true);
    ASSERT_TRUE(key);
    for (const Case& c : cases) ASSERT_TRUE(key->WriteText(c.name, c.text)) << c.name;
  }
  // A new process sees only the file: open it anew.
  auto again = SettingsKey::Open("Harbor Kite", false);
  ASSERT_TRUE(again);
  for (const Case& c : cases) EXPECT_EQ(again->ReadText(c.name), c.text) << c.name;
}

// Each handle's read sees the other handle's write, so neither works from a stale copy.
TEST_F(SettingsKeyTest, TwoHandlesOnOneKeyKeepEachOthersValues) {
  auto first = SettingsKey::Open("Harbor Kite", true);
  auto second = SettingsKey::Open("Harbor Kite", true);
  ASSERT_TRUE(first && second);
  first->WriteText("A", "1");
  second->WriteText("B", "2");
  EXPECT_EQ(first->ReadText("B"), "2");
  EXPECT_EQ(second->ReadText("A"), "1");
}

TEST_F(SettingsKeyTest, SavesReplaceTheFileInsteadOfWritingIntoIt) {
  auto key = SettingsKey::Open("TypedURLs", true);
  ASSERT_TRUE(key);
  struct stat before {}, after {};
  // Opening with create has already made the file, so stat succeeds before the first write.
  ASSERT_EQ(::stat(key->FilePath().c_str(), &before), 0);
  ASSERT_TRUE(key->WriteText("Url1", "http://example.org/"));
  ASSERT_EQ(::stat(key->FilePath().c_str(), &after), 0);
  // A new file renamed over the old one: a crash while writing leaves the old file whole.
  EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(SettingsKeyTest, ReplaceAllDropsValuesNotGiven) {
  auto key = SettingsKey::Open("TypedURLs", true);
  ASSERT_TRUE(key);
  key->WriteText("Url3", "old");
  // ReplaceAll leaves exactly the given pairs, so Url3 from before is gone.
  ASSERT_TRUE(key->ReplaceAll({{"Url1", "a"}, {"Url2", "b"}}));
  EXPECT_EQ(key->ReadText("Url1"), "a");
  EXPECT_EQ(key->ReadText("Url2"), "b");
  EXPECT_FALSE(key->ReadText("Url3"));
}

}  // namespace
}  // namespace hk
