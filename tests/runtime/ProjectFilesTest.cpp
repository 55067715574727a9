/*
 * Tests how project file names are resolved. Backslashes become slashes, and each path component
 * is matched case-insensitively against the disk. A project file is looked up first as written,
 * relative to the current folder, and then below the base folder. A name that matches nothing
 * gives a false result.
 */
#include "ProjectFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KUtilities.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::TempFolder;
using test::WriteFile;

TEST(ProjectFiles, BackslashMeansSlash) {
  EXPECT_EQ(NativePath("Graphics\\Skins\\main.bmp"), "Graphics/Skins/main.bmp");
}

TEST(ProjectFiles, FindsEachComponentWithoutRegardToCase) {
  TempFolder dir;
  ::mkdir((dir / "Graphics").c_str(), 0700);
  WriteFile(dir / "Graphics/Main.BMP", "x");
  EXPECT_EQ(FindPathIgnoringCase(dir / "Graphics/Main.BMP"), dir / "Graphics/Main.BMP");
  EXPECT_EQ(FindPathIgnoringCase(dir / "graphics/main.bmp"), dir / "Graphics/Main.BMP");
  // ".." is kept as written, while the real components around it take their on-disk case.
  EXPECT_EQ(FindPathIgnoringCase(dir / "GRAPHICS/../Graphics/MAIN.bmp"),
            dir / "Graphics/../Graphics/Main.BMP");
  EXPECT_FALSE(FindPathIgnoringCase(dir / "graphics/other.bmp"));
  EXPECT_FALSE(FindPathIgnoringCase(""));
}

TEST(ProjectFiles, ProjectFileAsWrittenThenBelowBaseFolder) {
  TempFolder base, cwd;
  ::mkdir((base / "Sounds").c_str(), 0700);
  WriteFile(base / "Sounds/start.wav", "base");
  WriteFile(cwd / "here.wav", "cwd");
  const std::string oldBase = BaseFolder();
  // The base folder and the current folder are process-wide, so both are saved here and restored
  // at the end.
  SetBaseFolder(base.path() + "/");
  char old[4096];
  ASSERT_TRUE(::getcwd(old, sizeof old));
  ASSERT_EQ(::chdir(cwd.path().c_str()), 0);

  EXPECT_EQ(FindProjectFile("here.wav"), "here.wav");
  // This name is not found relative to the current folder. It is found below the base folder after
  // the backslash is converted and the case is matched.
  EXPECT_EQ(FindProjectFile("sounds\\START.wav"), base / "Sounds/start.wav");
  EXPECT_EQ(FindProjectFile(base / "Sounds/start.wav"), base / "Sounds/start.wav");
  EXPECT_FALSE(FindProjectFile("missing.wav"));
  EXPECT_FALSE(FindProjectFile(""));

  ASSERT_EQ(::chdir(old), 0);
  SetBaseFolder(oldBase);
}

}  // namespace
}  // namespace hk
