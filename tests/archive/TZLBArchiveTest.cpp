/*
 * Tests the archive reader against archives built by hand rather than by the writer. The tests
 * cover opening from disk and from memory, rejection of damaged footers, directories and entries,
 * and refusal of names and paths that could escape the destination. They also cover handling of
 * symbolic links and existing files, the progress and replace callbacks, and the static helpers.
 * Each test uses a fresh TZLBArchive and temp folder from the fixture. ErrorOf turns an archive
 * error into its message, and an empty string when nothing is thrown.
 */
#include "TZLBArchive.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ArchiveBuilder.h"
#include "ErrorOf.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::Deflate;
using test::HandArchive;
using test::HandEntry;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Only the archive's own errors give a message; any other error fails the test.
constexpr auto ErrorOf = &test::ErrorOf<EArchiveError>;

namespace fs = std::filesystem;

std::string AllByteValues() {
  std::string bytes;
  // i * 7 wraps modulo 256, and because 7 is odd every run of 256 steps hits each byte value once,
  // so the 768 bytes contain every value three times.
  for (int i = 0; i < 256 * 3; ++i) bytes += static_cast<char>(i * 7);
  return bytes;
}

HandArchive TwoFiles(bool compressDirectory) {
  HandArchive a;
  // The stored entry comes first and is 768 bytes long, so the packed entry's data starts at
  // offset 768. 5000 repeated bytes deflate far below their size.
  a.entries = {{"stored.bin", AllByteValues(), true}, {"packed.txt", std::string(5000, 'x') + "end"}};
  a.compressDirectory = compressDirectory;
  return a;
}

class TZLBArchiveTest : public ::testing::Test {
 protected:
  // Writes the archive into the temp folder and opens it.
  std::string Open(const std::string& bytes, const std::string& name = "test.x") {
    // Returns the path so tests can compare it with progress reports and error messages.
    const std::string path = tmp / name;
    WriteFile(path, bytes);
    archive.OpenArchive(path);
    return path;
  }
  std::string Dest() const { return tmp / "dest"; }

  TempFolder tmp;
  TZLBArchive archive;
};

TEST_F(TZLBArchiveTest, HandBuiltArchivesOpenAndExtractFromFileAndMemory) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed directory" : "plain directory");
    const std::string bytes = TwoFiles(compressed).Build();
    for (bool inMemory : {false, true}) {
      TempFolder dest;
      if (inMemory)
        ASSERT_TRUE(archive.OpenArchiveFromBytes("mem.x", std::make_shared<const std::string>(bytes)));
      else
        Open(bytes);
      ASSERT_EQ(archive.EntryCount(), 2);
      const TArchiveEntry first = archive.GetEntry(0);
      EXPECT_EQ(first.Name, "stored.bin");
      EXPECT_EQ(first.Size, 768u);
      EXPECT_EQ(first.Offset, 0u);
      EXPECT_TRUE(first.Stored);
      EXPECT_EQ(first.CRC, test::Crc(AllByteValues()));
      EXPECT_EQ(archive.GetEntry(1).Offset, 768u);
      EXPECT_FALSE(archive.GetEntry(1).Stored);

      // Set before extraction so that both entries' CRCs are checked against the written data.
      archive.CheckCRC = true;
      archive.ExtractAll(dest.path());
      EXPECT_EQ(ReadFile(dest / "stored.bin"), AllByteValues());
      EXPECT_EQ(ReadFile(dest / "packed.txt"), std::string(5000, 'x') + "end");
      archive.CloseArchive();
    }
  }
}

TEST_F(TZLBArchiveTest, ZeroEntriesOpenAndExtractNothing) {
  const std::string bytes = HandArchive{}.Build();
  // No entries and an empty plain directory leave only the 36-byte footer.
  ASSERT_EQ(bytes.size(), 36u);
  Open(bytes);
  EXPECT_EQ(archive.EntryCount(), 0);
  archive.ExtractAll(Dest());
  // Passes whether the destination was never created or was created empty.
  EXPECT_FALSE(fs::exists(Dest()) && !fs::is_empty(Dest()));
}

TEST_F(TZLBArchiveTest, AnyChangedByteBeforeTheFooterIsCorruptionButReservedBytesAreNot) {
  const std::string good = TwoFiles(true).Build();
  const std::size_t footer = good.size() - 36;
  // A step of 37 probes entry data, directory and directory boundaries without trying every byte;
  // flipping one bit breaks the footer CRC.
  for (std::size_t at = 0; at < footer; at += 37) {
    std::string bad = good;
    bad[at] ^= 0x01;
    EXPECT_EQ(ErrorOf([&] { Open(bad); }), "The archive file appears to be corrupted") << at;
    // A failed open leaves no archive open, not the previous one.
    EXPECT_EQ(ErrorOf([&] { archive.EntryCount(); }), "No archive is currently open");
  }
  // Bytes 21 to 35 of the footer are reserved: changing them must not affect opening.
  for (std::size_t at = footer + 21; at < good.size(); ++at) {
    std::string reserved = good;
    reserved[at] = '\x5a';
    EXPECT_EQ(ErrorOf([&] { Open(reserved); }), "") << at;
  }
  // 35 bytes are one short of a footer.
  EXPECT_EQ(ErrorOf([&] { Open(good.substr(good.size() - 35)); }), "The archive file appears to be corrupted");
}

TEST_F(TZLBArchiveTest, OpenFailures) {
  // An empty path gives false rather than an error message.
  EXPECT_FALSE(archive.OpenArchive(""));
  EXPECT_EQ(ErrorOf([&] { archive.OpenArchive(tmp / "missing.x"); }), "Archive file not found");
  // A folder at the path is reported the same as a missing file.
  EXPECT_EQ(ErrorOf([&] { archive.OpenArchive(tmp.path()); }), "Archive file not found");

  // A socket exists but cannot be opened for reading, even by root.
  const std::string socketPath = tmp / "socket.x";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy leaves room for the terminating zero that the zero-initialised address already holds.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(ErrorOf([&] { archive.OpenArchive(socketPath); }), "Unable to open file (" + socketPath + ")");
  ::close(s);

  // A named pipe without a writer reads as empty instead of blocking the open.
  ASSERT_EQ(::mkfifo((tmp / "pipe.x").c_str(), 0600), 0);
  // No writer means the read gets no bytes, and too few bytes for a footer count as corruption.
  EXPECT_EQ(ErrorOf([&] { archive.OpenArchive(tmp / "pipe.x"); }), "The archive file appears to be corrupted");
}

TEST_F(TZLBArchiveTest, DirectoriesThatCannotBeReadAreRefused) {
  struct Case {
    const char* what;
    std::function<void(HandArchive&)> spoil;
  };
  const Case cases[] = {
      {"negative count", [](HandArchive& a) { a.count = -1; }},
      {"huge count", [](HandArchive& a) { a.count = 0x7fffffff; }},
      {"huge count, compressed", [](HandArchive& a) { a.compressDirectory = true; a.count = 0x7fffffff; }},
      {"one entry too many", [](HandArchive& a) { a.count = 3; }},
      {"one entry too many, compressed", [](HandArchive& a) { a.compressDirectory = true; a.count = 3; }},
      {"offset past the file", [](HandArchive& a) { a.directoryOffset = 0xfffffff0u; }},
      {"garbage instead of a stream", [](HandArchive& a) {
         a.compressDirectory = true;
         // 600 bytes of one value are not a zlib stream, so inflating the directory fails.
         a.directoryOverride = std::string(600, '\x17');
       }},
  };
  for (const auto& c : cases) {
    HandArchive a = TwoFiles(false);
    c.spoil(a);
    EXPECT_EQ(ErrorOf([&] { Open(a.Build()); }), "Unable to read archive file list") << c.what;
    // Each refused directory leaves the archive closed.
    EXPECT_EQ(ErrorOf([&] { archive.EntryCount(); }), "No archive is currently open") << c.what;
  }

  // An exception from the opened handler is reported like an unreadable directory.
  archive.OnArchiveOpened = [](TZLBArchive&) { throw std::runtime_error("handler failed"); };
  EXPECT_EQ(ErrorOf([&] { Open(TwoFiles(false).Build()); }), "Unable to read archive file list");
}

TEST_F(TZLBArchiveTest, CallsThatNeedAnOpenArchive) {
  EXPECT_EQ(ErrorOf([&] { archive.EntryCount(); }), "No archive is currently open");
  EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(Dest()); }), "No archive is currently open");
  Open(TwoFiles(false).Build());
  for (int index : {-1, 2, 100})
    EXPECT_EQ(ErrorOf([&] { archive.GetEntry(index); }), "Index out of bounds") << index;
  archive.CloseArchive();
  // Closing twice is allowed.
  archive.CloseArchive();
  EXPECT_EQ(ErrorOf([&] { archive.EntryCount(); }), "No archive is currently open");
}

TEST_F(TZLBArchiveTest, ArchiveThatVanishedAfterOpeningCannotBeExtracted) {
  const std::string path = Open(TwoFiles(false).Build());
  fs::remove(path);
  // Extraction reopens the archive file by path, so removing it after opening fails only then.
  EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(Dest()); }), "Unable to open file (" + path + ")");
}

TEST_F(TZLBArchiveTest, DestinationThatCannotBeCreated) {
  WriteFile(tmp / "plain", "a file where a folder should be");
  Open(TwoFiles(false).Build());
  // A file where a parent folder would go makes creation impossible.
  EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(tmp / "plain/sub"); }), "Unable to create destination path");
}

TEST_F(TZLBArchiveTest, DamagedEntriesAreCorruptWithTheirIndex) {
  struct Case {
    const char* what;
    std::function<void(HandEntry&)> spoil;
  };
  const Case cases[] = {
      {"size beyond the stream", [](HandEntry& e) { e.size = 6000; }},
      {"stored size beyond the file", [](HandEntry& e) { e.stored = true; e.size = 100000; }},
      {"offset past the file", [](HandEntry& e) { e.offset = 0x7ffffff0u; }},
      {"offset into another entry's data", [](HandEntry& e) { e.offset = 10; }},
      {"stream with a damaged header", [](HandEntry& e) { e.stream = "\x78\x9d" + Deflate(e.data).substr(2); }},
      {"stream with a preset dictionary", [](HandEntry& e) { e.stream = "\x78\xbb" + Deflate(e.data).substr(2); }},
      {"stream without its header", [](HandEntry& e) { e.stream = Deflate(e.data).substr(2); }},
      {"stream cut short", [](HandEntry& e) { e.stream = Deflate(e.data).substr(0, 12); }},
  };
  for (const auto& c : cases) {
    TempFolder dest;
    HandArchive a = TwoFiles(false);
    c.spoil(a.entries[1]);
    Open(a.Build());
    EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(dest.path()); }), "File (1) is corrupt") << c.what;
    // Entries are extracted in order, so entry 0 is already written when entry 1 fails.
    EXPECT_EQ(ReadFile(dest / "stored.bin"), AllByteValues()) << c.what;
  }
}

TEST_F(TZLBArchiveTest, WrongCrcIsNoticedOnlyWithCheckCRC) {
  HandArchive a = TwoFiles(false);
  a.entries[1].crc = 12345;
  Open(a.Build());
  // Without CheckCRC the wrong CRC goes unnoticed and the data is written.
  archive.ExtractAll(tmp / "unchecked");
  EXPECT_EQ(ReadFile(tmp / "unchecked/packed.txt"), a.entries[1].data);

  archive.CheckCRC = true;
  EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(tmp / "checked"); }), "File (1) is corrupt");
  EXPECT_EQ(ReadFile(tmp / "checked/stored.bin"), AllByteValues());
}

TEST_F(TZLBArchiveTest, NamesThatCouldLeaveTheDestinationAreRefusedBeforeWriting) {
  // Each name is empty, a dot name, holds a separator of either kind or holds a NUL.
  const std::string names[] = {"", ".", "..", "a/b", "../up", "a\\b", "\\root", std::string("a\0b", 3)};
  for (const auto& name : names) {
    TempFolder dest;
    HandArchive a;
    a.entries = {{name, "payload"}};
    Open(a.Build());
    EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(dest / "inner"); }), "File (0) is corrupt") << name;
    // The check comes before anything is created, not even the inner destination folder.
    EXPECT_TRUE(fs::is_empty(dest.path())) << name;
  }
}

TEST_F(TZLBArchiveTest, PathsAreUsedOnlyWithExtractWithPathAndMayNotClimb) {
  // Paths may use either separator but may not be absolute, climb with .. or hold a NUL.
  const std::string refused[] = {"..", "a\\..\\b", "a/../b", "..\\x", "\\abs", "/abs", std::string("a\0b", 3)};
  archive.ExtractWithPath = true;
  for (const auto& path : refused) {
    TempFolder dest;
    HandArchive a;
    a.entries = {{"f.txt", "payload", false, path}};
    Open(a.Build());
    EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(dest / "inner"); }), "File (0) is corrupt") << path;
    EXPECT_TRUE(fs::is_empty(dest.path())) << path;
  }

  HandArchive a;
  a.entries = {{"f.txt", "deep", false, "sub\\deeper"}, {"g.txt", "flat", false, "..\\ignored"}};
  Open(a.Build());
  archive.ExtractWithPath = false;
  // Without ExtractWithPath the stored path is ignored, even the climbing one, and both files land
  // directly in the destination.
  archive.ExtractAll(Dest());
  EXPECT_EQ(ReadFile(Dest() + "/f.txt"), "deep");
  EXPECT_EQ(ReadFile(Dest() + "/g.txt"), "flat");

  // The climbing path would be refused once paths are used, so that entry is dropped first.
  a.entries.pop_back();
  Open(a.Build());
  archive.ExtractWithPath = true;
  archive.ExtractAll(tmp / "withpath");
  // Backslashes in the stored path become folders on disk.
  EXPECT_EQ(ReadFile(tmp / "withpath/sub/deeper/f.txt"), "deep");
}

TEST_F(TZLBArchiveTest, SymbolicLinksAtTheTargetAreReplacedNotWrittenThrough) {
  WriteFile(tmp / "outside.txt", "keep me");
  fs::create_directories(Dest());
  fs::create_symlink(tmp / "outside.txt", Dest() + "/stored.bin");
  fs::create_directory(tmp / "outsidedir");
  // Sets up a link to a file at an entry's target and a link to a folder where a path would go.
  fs::create_directory_symlink(tmp / "outsidedir", Dest() + "/sub");

  Open(TwoFiles(false).Build());
  archive.ExtractAll(Dest());
  // The file behind the link is unchanged, and the link itself was replaced by a regular file
  // holding the data.
  EXPECT_EQ(ReadFile(tmp / "outside.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(Dest() + "/stored.bin"));
  EXPECT_EQ(ReadFile(Dest() + "/stored.bin"), AllByteValues());

  HandArchive a;
  a.entries = {{"f.txt", "payload", false, "sub"}};
  Open(a.Build());
  archive.ExtractWithPath = true;
  // A path through a folder link is refused rather than followed, so nothing reaches the outside
  // folder.
  EXPECT_EQ(ErrorOf([&] { archive.ExtractAll(Dest()); }), "Unable to create destination path");
  EXPECT_TRUE(fs::is_empty(tmp / "outsidedir"));
}

TEST_F(TZLBArchiveTest, DestinationSpellingsReachTheSameFolder) {
  Open(TwoFiles(false).Build());
  // Trailing and doubled slashes must all reach the same folder.
  for (const std::string& spelling : {Dest(), Dest() + "/", Dest() + "//", tmp.path() + "//dest"}) {
    fs::remove_all(Dest());
    std::vector<std::string> written;
    archive.OnFileExtracted = [&](const std::string& name) { written.push_back(name); };
    archive.ExtractAll(spelling);
    EXPECT_EQ(ReadFile(Dest() + "/packed.txt"), std::string(5000, 'x') + "end") << spelling;
    // The handler gets each written file's path in one normal spelling, in entry order.
    EXPECT_EQ(written, (std::vector<std::string>{Dest() + "/stored.bin", Dest() + "/packed.txt"}));
  }
}

TEST_F(TZLBArchiveTest, ExistingTargetsAndTheReplaceHandler) {
  Open(TwoFiles(false).Build());
  fs::create_directories(Dest());
  WriteFile(Dest() + "/packed.txt", "old");
  // Without a replace handler, an existing file is overwritten.
  archive.ExtractAll(Dest());
  EXPECT_EQ(ReadFile(Dest() + "/packed.txt"), std::string(5000, 'x') + "end");

  std::vector<std::string> asked;
  for (bool answer : {false, true}) {
    WriteFile(Dest() + "/packed.txt", "old");
    fs::remove(Dest() + "/stored.bin");
    asked.clear();
    archive.OnReplaceFile = [&](const std::string& name, bool& replace) {
      asked.push_back(name);
      // replace starts as false each time the handler is called.
      EXPECT_FALSE(replace);
      replace = answer;
    };
    archive.ExtractAll(Dest());
    EXPECT_EQ(asked, std::vector<std::string>{Dest() + "/packed.txt"});  // not asked for new files
    EXPECT_EQ(ReadFile(Dest() + "/packed.txt") == "old", !answer);
    // stored.bin was removed, so it is created again without asking.
    EXPECT_TRUE(fs::exists(Dest() + "/stored.bin"));
  }
}

TEST_F(TZLBArchiveTest, DeclinedEntriesAreNeitherWrittenNorRead) {
  HandArchive a;
  a.entries = {{"first.txt", "one"},
               {"big.bin", std::string(300000, 'b')},
               {"cut.txt", "cut"},
               {"last.txt", std::string(70000, 'l') + "end"}};
  // Four bytes of the stream are not enough to inflate, so extraction would fail if this entry
  // were read.
  a.entries[2].stream = Deflate("cut").substr(0, 4);  // damaged, but a declined entry is not read
  Open(a.Build());
  fs::create_directories(Dest());
  WriteFile(Dest() + "/big.bin", "old big");
  WriteFile(Dest() + "/cut.txt", "old cut");
  archive.OnReplaceFile = [](const std::string&, bool& replace) { replace = false; };
  archive.ExtractAll(Dest());
  EXPECT_EQ(ReadFile(Dest() + "/first.txt"), "one");
  EXPECT_EQ(ReadFile(Dest() + "/big.bin"), "old big");
  EXPECT_EQ(ReadFile(Dest() + "/cut.txt"), "old cut");
  // last.txt follows the declined entries, so its data must still be found at its own offset.
  EXPECT_EQ(ReadFile(Dest() + "/last.txt"), std::string(70000, 'l') + "end");
}

TEST_F(TZLBArchiveTest, ProgressOfAFileAndOfTheDirectory) {
  HandArchive a;
  a.entries = {{"ten.txt", std::string(10000, 'q')}};
  a.compressDirectory = true;
  std::vector<std::pair<std::string, int>> reports;
  archive.OnProgress = [&](const std::string& message, int percent) { reports.emplace_back(message, percent); };
  const std::string path = Open(a.Build());
  // Opening reports the directory as done, then resets to the archive path at 0.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"Extracting archive registry", 100}, {path, 0}}));

  reports.clear();
  archive.ExtractAll(Dest());
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{
                         {"Extracting ten.txt", 41}, {"Extracting ten.txt", 82}, {"Extracting ten.txt", 100}, {path, 0}}));
  reports.clear();
  archive.CloseArchive();
  // Closing reports an empty message at 0.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"", 0}}));
}

TEST_F(TZLBArchiveTest, NamesInAnotherCodePageAreShownAsUtf8) {
  HandArchive a;
  a.entries = {{"caf\xe9.txt", "menu"}};
  Open(a.Build());
  archive.ExtractAll(Dest());
  // Byte E9 is read as Windows-1252 and written as its two-byte UTF-8 form.
  EXPECT_EQ(ReadFile(Dest() + "/caf\xc3\xa9.txt"), "menu");
}

TEST_F(TZLBArchiveTest, StreamCRCLeavesOutTheTail) {
  TMemoryByteSource source(std::make_shared<const std::string>(std::string(30000, 'z') + "tail"));
  // The second argument is the number of bytes left out at the end.
  EXPECT_EQ(TZLBArchive::StreamCRC(source, 4), test::Crc(std::string(30000, 'z')));
  EXPECT_EQ(TZLBArchive::StreamCRC(source, 0), test::Crc(std::string(30000, 'z') + "tail"));
  // Leaving out all bytes or more than the source holds gives 0, which is also the CRC-32 of no
  // bytes.
  EXPECT_EQ(TZLBArchive::StreamCRC(source, 30004), 0u);
  EXPECT_EQ(TZLBArchive::StreamCRC(source, 99999), 0u);
}

TEST_F(TZLBArchiveTest, ListFolderFilesPutsSubFoldersFirst) {
  fs::create_directories(tmp / "top/sub/deep");
  WriteFile(tmp / "top/a.txt", "");
  WriteFile(tmp / "top/.hidden", "");
  WriteFile(tmp / "top/sub/b.txt", "");
  WriteFile(tmp / "top/sub/deep/c.txt", "");
  const std::string top = tmp / "top";
  struct Case {
    bool recurse, savePaths;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, false, {top + "/.hidden", top + "/a.txt"}},
      {false, true, {top + "/.hidden", top + "/a.txt", top + "/sub"}},
      {true, false, {top + "/sub/deep/c.txt", top + "/sub/b.txt", top + "/.hidden", top + "/a.txt"}},
      {true, true, {top + "/sub/deep/c.txt", top + "/sub/b.txt", top + "/sub/deep", top + "/.hidden",
                    top + "/a.txt", top + "/sub"}},
  };
  for (const auto& c : cases) {
    archive.RecursePaths = c.recurse;
    archive.SavePaths = c.savePaths;
    // The list is appended to, never cleared: the first item must survive and is removed before
    // comparing.
    std::vector<std::string> list{"kept"};
    archive.ListFolderFiles(top + "/", list);
    list.erase(list.begin());
    EXPECT_EQ(list, c.expected) << c.recurse << c.savePaths;
  }
}

TEST_F(TZLBArchiveTest, MakeTempFileNameMakesANewEmptyFile) {
  const char* tmpdir = std::getenv("TMPDIR");
  // The same folder rule as the one under test, with /tmp when TMPDIR is unset or empty.
  const fs::path tempFolder = tmpdir && *tmpdir ? tmpdir : "/tmp";
  const std::string first = TZLBArchive::MakeTempFileName();
  const std::string second = TZLBArchive::MakeTempFileName();
  EXPECT_NE(first, second);
  for (const auto& name : {first, second}) {
    // Each call must create a new empty file with the ZLB prefix directly in the temp folder; the
    // names must differ.
    EXPECT_EQ(fs::path(name).parent_path(), tempFolder);
    EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "ZLB");
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    fs::remove(name);
  }
}

}  // namespace
}  // namespace hk
