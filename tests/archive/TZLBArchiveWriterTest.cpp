/*
 * Checks that the archive writer produces the exact byte layout the reader expects, for each
 * compression level. The tests also confirm that its archives open and extract again through
 * TZLBArchive, with and without paths. The U32 and Inflate helpers decode the footer, the
 * directory and the entry data independently of the reader, mirroring the layout that
 * ArchiveBuilder writes.
 */
#include "TZLBArchiveWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "ArchiveBuilder.h"
#include "TZLBArchive.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
namespace fs = std::filesystem;

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Reads four bytes as little-endian, the inverse of PutU32: bytes 04 03 02 01 give 0x01020304.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string Inflate(const std::string& stream, std::size_t size) {
  std::string out(size, '\0');
  uLongf length = size;
  // uncompress fails when the stream inflates to more than size bytes; the check that follows
  // fails when it inflates to fewer.
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
            Z_OK);
  EXPECT_EQ(length, size);
  return out;
}

struct Input {
  std::string name, path, data;
  std::string folder;  // where ExtractWithPath puts it
};

std::vector<Input> Inputs() {
  std::string binary;
  // The multiplicative hash spreads the bits, so this data hardly compresses, unlike the repeating
  // text lines; the empty file covers a zero-length entry.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 2654435761u) >> 13);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 97) + "\n";
  // The stored backslash path maps to a slash-separated folder on extraction.
  return {{"Config.MOX", "", text, ""}, {"empty.bmp", "gfx", "", "gfx/"}, {"noise.bin", "gfx\\deep", binary, "gfx/deep/"}};
}

using TFileCompressionLevel::fcDefault;
using TFileCompressionLevel::fcFastest;
using TFileCompressionLevel::fcMaximum;
using TFileCompressionLevel::fcNone;

TEST(TZLBArchiveWriterTest, LayoutOfEveryLevel) {
  const auto inputs = Inputs();
  for (auto level : {fcNone, fcFastest, fcDefault, fcMaximum}) {
    SCOPED_TRACE(static_cast<int>(level));
    TempFolder tmp;
    TZLBArchiveWriter writer(tmp / "a.x", level);
    for (const auto& in : inputs) writer.AddBytes(in.data, in.name, in.path);
    writer.Finish();

    const std::string file = ReadFile(tmp / "a.x");
    const std::size_t footer = file.size() - 36;
    EXPECT_EQ(U32(file, footer), test::Crc(file.substr(0, footer)));
    // Count, the constant 1 and the directory length and offset follow the CRC in the footer.
    EXPECT_EQ(U32(file, footer + 4), inputs.size());
    EXPECT_EQ(U32(file, footer + 8), 1u);
    const std::uint32_t dirLength = U32(file, footer + 12), dirOffset = U32(file, footer + 16);
    // The directory must end exactly where the footer starts.
    EXPECT_EQ(dirOffset + dirLength, footer);
    // Only fcNone leaves the directory uncompressed.
    EXPECT_EQ(file[footer + 20] != 0, level != fcNone);
    // Reserved footer bytes must all be zero.
    EXPECT_EQ(file.substr(footer + 21), std::string(15, '\0'));

    std::string directory = file.substr(dirOffset, dirLength);
    if (level != fcNone) directory = Inflate(directory, inputs.size() * 532);
    ASSERT_EQ(directory.size(), inputs.size() * 532);

    std::uint32_t expectedOffset = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::string e = directory.substr(i * 532, 532);
      EXPECT_EQ(e.substr(1, static_cast<unsigned char>(e[0])), inputs[i].name);
      EXPECT_EQ(e.substr(257, static_cast<unsigned char>(e[256])), inputs[i].path);
      EXPECT_EQ(U32(e, 512), inputs[i].data.size());
      const std::uint32_t stored = U32(e, 516), offset = U32(e, 520);
      EXPECT_EQ(offset, expectedOffset);
      EXPECT_EQ(U32(e, 524), test::Crc(inputs[i].data));
      // The stored flag is set only for fcNone.
      EXPECT_EQ(e[528] != 0, level == fcNone);
      // The level byte holds the enum's value.
      EXPECT_EQ(e[529], static_cast<char>(level));
      EXPECT_EQ(e.substr(530), std::string(2, '\0'));
      const std::string data = file.substr(offset, stored);
      EXPECT_EQ(level == fcNone ? data : Inflate(data, inputs[i].data.size()), inputs[i].data);
      // Entries must be contiguous from 0, and the last one must end where the directory begins.
      expectedOffset = offset + stored;
    }
    EXPECT_EQ(expectedOffset, dirOffset);
  }
}

TEST(TZLBArchiveWriterTest, RoundTripWithAndWithoutPaths) {
  TempFolder tmp;
  const auto inputs = Inputs();
  for (const auto& in : inputs) WriteFile(tmp / in.name, in.data);
  for (auto level : {fcNone, fcMaximum}) {
    TZLBArchiveWriter writer(tmp / "a.x", level);
    for (const auto& in : inputs) writer.AddFile(tmp / in.name, in.name, in.path);
    writer.Finish();
    for (bool withPath : {false, true}) {
      TZLBArchive archive;
      archive.CheckCRC = true;
      archive.ExtractWithPath = withPath;
      archive.OpenArchive(tmp / "a.x");
      // Each level and path setting gets its own folder, so no run finds files from an earlier
      // one.
      const std::string dest = tmp / ("out" + std::to_string(int(level)) + std::to_string(withPath));
      archive.ExtractAll(dest);
      for (const auto& in : inputs)
        EXPECT_EQ(ReadFile(dest + "/" + (withPath ? in.folder : "") + in.name), in.data);
    }
  }
}

TEST(TZLBArchiveWriterTest, EmptyArchiveIsTheFooterAlone) {
  TempFolder tmp;
  // No entries gives only the 36-byte footer.
  TZLBArchiveWriter(tmp / "empty.x").Finish();
  const std::string file = ReadFile(tmp / "empty.x");
  ASSERT_EQ(file.size(), 36u);
  TZLBArchive archive;
  archive.OpenArchive(tmp / "empty.x");
  EXPECT_EQ(archive.EntryCount(), 0);
}

TEST(TZLBArchiveWriterTest, RefusesNamesAndPathsTheReaderWouldRefuse) {
  TempFolder tmp;
  TZLBArchiveWriter writer(tmp / "a.x");
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("a\\b"), std::string(256, 'n')})
    EXPECT_THROW(writer.AddBytes("x", name), EArchiveError) << name;
  for (const std::string& path : {std::string("/abs"), std::string("a/../b"), std::string("..")})
    EXPECT_THROW(writer.AddBytes("x", "f", path), EArchiveError) << path;
  writer.AddBytes("x", "f", "a/./b/");
  writer.Finish();
  TZLBArchive archive;
  archive.OpenArchive(tmp / "a.x");
  EXPECT_EQ(archive.EntryCount(), 1);
  // Dot parts and the trailing slash are dropped, and separators become backslashes.
  EXPECT_EQ(archive.GetEntry(0).Path, "a\\b");
}

}  // namespace
}  // namespace hk
