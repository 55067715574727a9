// The browser program started as a user would start it, with and without a package.
#include <gtest/gtest.h>

#include <filesystem>

#include "ElfSection.h"
#include "RunProgram.h"
#include "TZLBArchiveWriter.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::BuiltFile;
using test::ReadFile;
using test::RunProgram;
using test::TempFolder;
using test::WriteFile;
namespace fs = std::filesystem;

// Runs the built program with TMPDIR pointing at a fixture folder, so the working folders it
// creates in temp can be inspected afterwards.
class HarborKiteTest : public ::testing::Test {
 protected:
  // A copy of the program carrying a package with the project file and, when asked, the
  // graphics archive.
  std::string PackagedProgram(bool withGraphics) {
    {
      // The graphics archive is written first so it can be embedded in the package. The block
      // closes both writers before package.x is read for embedding.
      TZLBArchiveWriter gfx(tmp / "gfx.x");
      gfx.AddBytes("BM", "skin.bmp");
      gfx.Finish();
      TZLBArchiveWriter package(tmp / "package.x");
      package.AddBytes("project", "Config.MOX");
      if (withGraphics) package.AddFile(tmp / "gfx.x", "gfx.x");
      package.Finish();
    }
    const std::string program = tmp / "Harbor Kite";
    // Embeds package.x as an ELF section named MOXTRESOR in a copy of the built binary, under a
    // name that contains a space.
    AddElfSection(BuiltFile("bin/Harbor Kite"), "MOXTRESOR", tmp / "package.x", program);
    return program;
  }

  test::ProgramResult Run(const std::vector<std::string>& arguments) {
    return RunProgram(arguments, {"TMPDIR=" + temp.path()});
  }

  std::vector<std::string> TempEntries() const {
    std::vector<std::string> names;
    // The entries are sorted so that comparisons do not depend on directory order.
    for (const auto& entry : fs::directory_iterator(temp.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder tmp;   // the programs and their packages
  TempFolder temp;  // the temp folder the programs see
};

TEST_F(HarborKiteTest, PackagedProgramTakesTheNextFreeWorkingFolderAndDeletesIt) {
  const std::string program = PackagedProgram(true);
  // MWTemp1 is taken by a folder and MWTemp2 by a link to one, so the next free name is MWTemp3.
  // The link's target must stay untouched.
  fs::create_directory(temp / "MWTemp1");
  fs::create_directory(tmp / "elsewhere");
  fs::create_directory_symlink(tmp / "elsewhere", temp / "MWTemp2");

  const auto result = Run({program});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("project folder " + temp.path() + "/MWTemp3/ (Config.MOX found)"), std::string::npos)
      << result.out;
  // Only the two entries made beforehand remain, so MWTemp3 was deleted on exit.
  EXPECT_EQ(TempEntries(), (std::vector<std::string>{"MWTemp1", "MWTemp2"}));
  EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
}

// Without a package, the program uses its own folder as the project folder and creates nothing in
// temp.
TEST_F(HarborKiteTest, ProgramWithoutPackageWorksFromItsOwnFolder) {
  fs::create_directory(tmp / "plain");
  fs::copy_file(BuiltFile("bin/Harbor Kite"), tmp / "plain/Harbor Kite");
  WriteFile(tmp / "plain/Config.MOX", "project");

  const auto result = Run({tmp / "plain/Harbor Kite"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("project folder " + tmp.path() + "/plain/ (Config.MOX found)"), std::string::npos)
      << result.out;
  EXPECT_TRUE(TempEntries().empty());
}

// The package lacks gfx.x, so the start fails with status 1 and the error message, yet the working
// folder is still removed.
TEST_F(HarborKiteTest, FailedStartShowsTheMessageAndStillDeletesTheWorkingFolder) {
  const auto result = Run({PackagedProgram(false)});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Archive file not found"), std::string::npos) << result.err;
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(HarborKiteTest, RegistrationSwitchesEndAtOnceAndAutomationSwitchesAreIgnored) {
  const std::string program = PackagedProgram(true);
  // The registration switches end the program with status 0 and no output. /Automation is ignored,
  // and the program starts normally.
  for (const char* s : {"/REGSERVER", "-UnregServer"}) {
    const auto result = Run({program, s});
    EXPECT_EQ(result.status, 0) << s;
    EXPECT_EQ(result.out + result.err, "") << s;
  }
  const auto result = Run({program, "/Automation"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("Config.MOX found"), std::string::npos) << result.out;
  EXPECT_TRUE(TempEntries().empty());
}

}  // namespace
}  // namespace hk
