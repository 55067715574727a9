/*
 * Tests the reading of project files: splitting text into lines, splitting a line into key and
 * value, descrambling lines behind the exact header, the errors for unreadable files and the
 * UserAgent scan. The scrambled case writes lines scrambled by ScrambleLines to disk and expects
 * ReadProjectLines to return the plain lines.
 */
#include "ProjectLines.h"

#include <gtest/gtest.h>

#include "Scrambler.h"
#include "TempFolder.h"

namespace hk {
namespace {

using Strings = std::vector<std::string>;

TEST(ProjectLines, SplitsAtEveryLineEnd) {
  const struct {
    std::string text;
    Strings lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n", {"a"}},  // a break after the last line adds no line
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"", {}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // NUL ends the text
      {" x = y \t", {" x = y \t"}},                 // nothing is trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(ProjectLines, SplitsKeyAndValueAtTheFirstEquals) {
  const struct {
    const char* line;
    const char* key;
    const char* value;
  } cases[] = {
      {"Object=Panel", "Object", "Panel"},
      {"Parameter=a=b", "Parameter", "a=b"},
      {"end", "", "end"},
      {"Left =5", "Left ", "5"},
      {"=x", "", "x"},
      {"Text=", "Text", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOf(c.line), c.key) << c.line;
    EXPECT_EQ(ValueOf(c.line), c.value) << c.line;
  }
}

TEST(ProjectLines, DescramblesOnlyBehindTheExactHeader) {
  test::TempFolder folder;
  Strings plain = {"Moxweb=V3.0E", "comment", "Object=Panel", "Name=Side", "end"};
  Strings stored = plain;
  ScrambleLines(stored);
  ASSERT_NE(stored[2], plain[2]);
  std::string text;
  for (const auto& line : stored) text += line + "\r\n";
  test::WriteFile(folder / "Config.MOX", text);
  EXPECT_EQ(ReadProjectLines(folder / "Config.MOX").lines, plain);

  // Any other first line: the lines are used as stored.
  test::WriteFile(folder / "other.mox", "Moxweb=V3.0e\n" + stored[2] + "\n");
  EXPECT_EQ(ReadProjectLines(folder / "other.mox").lines, (Strings{"Moxweb=V3.0e", stored[2]}));
}

TEST(ProjectLines, NamesTheFileThatCannotBeRead) {
  test::TempFolder folder;
  try {
    ReadProjectLines(folder / "Config.MOX");
    FAIL() << "no error";
  } catch (const ProjectError& error) {
    // The message must contain the path of the missing file.
    EXPECT_NE(std::string(error.what()).find(folder / "Config.MOX"), std::string::npos)
        << error.what();
  }
  // A folder cannot be read as a project file either.
  EXPECT_THROW(ReadProjectLines(folder.path()), ProjectError);
}

ProjectLines InMemory(std::vector<std::string> lines) { return ProjectLines{std::move(lines), "", 1}; }

TEST(ProjectLines, UserAgentScanTakesTheLastLineAnywhere) {
  const ProjectLines lines = InMemory({"UserAgent=first", "x", "Object=Panel", "UserAgent=in a block", "end",
                            "UserAgent =not this key", "UserAgent=Kite/1.0 (x=y)"});
  EXPECT_EQ(ScanUserAgent(lines), "Kite/1.0 (x=y)");
  EXPECT_EQ(ScanUserAgent(InMemory({"UserAgent=only the header"})), "only the header");
  // No matching line gives nullopt rather than an empty string.
  EXPECT_EQ(ScanUserAgent(InMemory({"a", "b"})), std::nullopt);
}

}  // namespace
}  // namespace hk
