/*
 * Tests the archive tool in two ways: in process through RunPackTool, with its output captured in
 * strings, and as the built program through RunProgram. Each test gets a temp folder holding a
 * 5-byte Config.MOX and a 10000-byte big.txt. The cases create, list and extract archives, check
 * the failure and help texts, and embed a package into the built browser to see that it still
 * starts and gives the package back.
 */
#include "PackTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

struct ToolResult {
  int status;
  std::string out, err;
};

// Runs one command in this process; status is what RunPackTool returns, and out and err are what
// it wrote.
ToolResult Pack(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunPackTool(arguments, out, err);
  return {status, out.str(), err.str()};
}

class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(tmp / "Config.MOX", "hello");
    WriteFile(tmp / "big.txt", std::string(10000, 'b'));
  }
  TempFolder tmp;
};

TEST_F(PackToolTest, CreateListAndExtract) {
  struct Case {
    const char* level;
    const char* expectedList;
    const char* directoryReport;  // while opening
  };
  const Case cases[] = {
      {"none", "Config.MOX\t\t5\t5\t0\t3610a686\tstored\nbig.txt\t\t10000\t10000\t5\t", ""},
      {"max", "Config.MOX\t\t5\t13\t0\t3610a686\tcompressed\nbig.txt\t\t10000\t", "Extracting archive registry 100\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const std::string archive = tmp / (std::string(c.level) + ".x");
    EXPECT_EQ(Pack({"create", archive, tmp / "Config.MOX", tmp / "big.txt", "--level", c.level}).status, 0);
    const auto list = Pack({"list", archive});
    EXPECT_EQ(list.status, 0) << list.err;
    // Only the start of the listing is compared, so the big.txt line is checked only as far as the
    // case spells it out. At level max, Config.MOX shows 13 where level none shows 5, and it is
    // marked compressed.
    EXPECT_EQ(list.out.rfind(c.expectedList, 0), 0u) << list.out;

    const std::string dest = tmp / (std::string(c.level) + "-out");
    const auto extract = Pack({"extract", archive, dest, "--check-crc", "--progress"});
    EXPECT_EQ(extract.status, 0) << extract.err;
    // The big.txt steps fit reads of 4096 bytes: 4096 of 10000 rounds to 41 percent and 8192 to
    // 82. A line with the archive and 0 opens and closes the run, and at max a registry line comes
    // first.
    EXPECT_EQ(extract.out, c.directoryReport + archive + " 0\n" + "Extracting Config.MOX 100\nExtracting big.txt 41\nExtracting big.txt 82\n"
                           "Extracting big.txt 100\n" + archive + " 0\n");
    EXPECT_EQ(ReadFile(dest + "/big.txt"), std::string(10000, 'b'));
  }
}

TEST_F(PackToolTest, ExtractWithPathUsesTheStoredFolders) {
  TZLBArchiveWriter writer(tmp / "paths.x");
  writer.AddBytes("deep", "f.txt", "sub\\deeper");
  writer.Finish();
  // The 17 characters cover the name, a tab, the 10-character stored folder with its backslash,
  // and the next tab.
  EXPECT_EQ(Pack({"list", tmp / "paths.x"}).out.substr(0, 17), "f.txt\tsub\\deeper\t");
  EXPECT_EQ(Pack({"extract", tmp / "paths.x", tmp / "flat"}).status, 0);
  EXPECT_EQ(ReadFile(tmp / "flat/f.txt"), "deep");
  // Without --with-path the file lands directly in the destination; with it, the
  // backslash-separated folder becomes nested folders.
  EXPECT_EQ(Pack({"extract", tmp / "paths.x", tmp / "tree", "--with-path"}).status, 0);
  EXPECT_EQ(ReadFile(tmp / "tree/sub/deeper/f.txt"), "deep");
}

TEST_F(PackToolTest, FailuresPrintTheMessageAndReturnOne) {
  // The file holds more than 36 bytes, as its text says, and the expected failure for it is the
  // corruption message.
  WriteFile(tmp / "broken.x", "not an archive, but long enough to have a footer of 36 bytes");
  struct Case {
    std::vector<std::string> arguments;
    std::string firstErrorLine;
  };
  const Case cases[] = {
      {{"list", tmp / "missing.x"}, "Archive file not found"},
      {{"extract", tmp / "broken.x", tmp / "out"}, "The archive file appears to be corrupted"},
      {{"create", tmp / "a.x", tmp / "Config.MOX", "--level", "huge"}, "unknown level: huge"},
      {{"create", tmp / "a.x", tmp / "Config.MOX", tmp / "Config.MOX"}, "Two files are named Config.MOX"},
      {{"list"}, "wrong number of arguments"},
      {{"extract", tmp / "broken.x", tmp / "out", "--force"}, "unknown option: --force"},
      {{"embed", "/bin/true", tmp / "Config.MOX"}, "missing -o OUT"},
      {{"embed", tmp / "Config.MOX", tmp / "Config.MOX", "-o", tmp / "out"}, "not an ELF file"},
      {{"dump", "/bin/true", tmp / "out"}, "/bin/true carries no MOXTRESOR section"},
      {{"frobnicate"}, "unknown command: frobnicate"},
  };
  for (const auto& c : cases) {
    const auto result = Pack(c.arguments);
    EXPECT_EQ(result.status, 1) << c.firstErrorLine;
    // Only the first line of standard error is compared, and standard output must stay empty.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstErrorLine);
    EXPECT_EQ(result.out, "");
  }
  // No failing command, the extract of the broken archive included, left the out path behind.
  EXPECT_FALSE(fs::exists(tmp / "out"));
}

TEST_F(PackToolTest, HelpOnEverySubcommand) {
  for (const char* command : {"create", "list", "extract", "embed", "dump"}) {
    const auto result = Pack({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_EQ(result.out.rfind(std::string("Usage: harbor-kite-pack ") + command, 0), 0u) << result.out;
  }
  EXPECT_EQ(Pack({"--help"}).status, 0);
  EXPECT_EQ(Pack({}).status, 1);
}

// The tool itself, as an author runs it: a browser built with it starts, unpacks its
// package and finds its project; dump gives the package back.
TEST_F(PackToolTest, EmbeddedProgramStillRunsAndUnpacksItsPackage) {
  const std::string tool = BuiltFile("bin/harbor-kite-pack");
  WriteFile(tmp / "skin.bmp", "BM");
  ASSERT_EQ(RunProgram({tool, "create", tmp / "gfx.x", tmp / "skin.bmp"}).status, 0);
  // The package nests the gfx.x archive beside Config.MOX.
  ASSERT_EQ(RunProgram({tool, "create", tmp / "package.x", tmp / "Config.MOX", tmp / "gfx.x"}).status, 0);
  const auto embed = RunProgram({tool, "embed", BuiltFile("bin/Harbor Kite"), tmp / "package.x", "-o", tmp / "Kite"});
  ASSERT_EQ(embed.status, 0) << embed.err;

  TempFolder temp;
  // TMPDIR points the program at a fresh folder so its unpacking can be checked there: the project
  // shows up as MWTemp1 below it, and the folder is empty again after the run.
  const auto run = RunProgram({tmp / "Kite"}, {"TMPDIR=" + temp.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("project folder " + temp.path() + "/MWTemp1/ (Config.MOX found)"), std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::is_empty(temp.path()));

  EXPECT_EQ(RunProgram({tool, "dump", tmp / "Kite", tmp / "dumped.x"}).status, 0);
  // dump must give back the package byte for byte.
  EXPECT_EQ(ReadFile(tmp / "dumped.x"), ReadFile(tmp / "package.x"));
}

}  // namespace
}  // namespace hk
