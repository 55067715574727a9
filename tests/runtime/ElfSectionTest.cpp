/*
 * Checks FindElfSection, AddElfSection and CopyElfSection on hand-made ELF files of both classes
 * and on a copy of /bin/true. Each added section is read back through FindElfSection and also
 * through objcopy and readelf. Adding a section a second time must replace it, not duplicate it.
 * Malformed input must raise EElfError.
 */
#include "ElfSection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RunProgram.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::ReadFile;
using test::RunProgram;
using test::TempFolder;
using test::WriteFile;
namespace fs = std::filesystem;

// Writes value little-endian into width bytes starting at at; the string must already hold those
// bytes.
void Put(std::string& out, std::size_t at, int width, std::uint64_t value) {
  for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// The smallest ELF file with a section table: header, section-name table, and the table with
// the null section and the name table. Written field by field for either class.
std::string MinimalElf(bool is64) {
  // The length is given, since the literal holds null bytes.
  const std::string names = std::string("\0.shstrtab\0", 11);
  const std::size_t headerSize = is64 ? 64 : 52, entrySize = is64 ? 64 : 40;
  // The 11-byte name table gets 16 bytes, so the section table starts at 80 in the 64-bit file and
  // at 68 in the 32-bit one.
  const std::size_t tableOffset = headerSize + 16;
  // Two section entries follow the table offset, so the file is 208 bytes for 64-bit and 148 for
  // 32-bit.
  std::string file(tableOffset + 2 * entrySize, '\0');
  file.replace(0, 4, "\x7f" "ELF");
  file[4] = is64 ? 2 : 1;  // class
  file[5] = 1;             // little-endian
  file[6] = 1;             // version
  Put(file, 16, 2, 1);     // relocatable
  // The machine field, set to x86-64 or i386 to match the class.
  Put(file, 18, 2, is64 ? 62 : 3);
  Put(file, 20, 4, 1);
  // The section table offset, 8 bytes wide in a 64-bit header and 4 in a 32-bit one.
  Put(file, is64 ? 0x28 : 0x20, is64 ? 8 : 4, tableOffset);
  // Header size, entry size, entry count 2 and name-table index 1, in that order.
  Put(file, is64 ? 0x34 : 0x28, 2, headerSize);
  Put(file, is64 ? 0x3A : 0x2E, 2, entrySize);
  Put(file, is64 ? 0x3C : 0x30, 2, 2);
  Put(file, is64 ? 0x3E : 0x32, 2, 1);
  file.replace(headerSize, names.size(), names);
  const std::size_t strtab = tableOffset + entrySize;
  // Offset 1 skips the leading null, which is the null section's empty name.
  Put(file, strtab + 0, 4, 1);  // name ".shstrtab"
  Put(file, strtab + 4, 4, 3);  // SHT_STRTAB
  // The name table section's offset and size point at the names just after the header.
  Put(file, strtab + (is64 ? 24 : 16), is64 ? 8 : 4, headerSize);
  Put(file, strtab + (is64 ? 32 : 20), is64 ? 8 : 4, names.size());
  return file;
}

std::string SectionBytes(const std::string& file, std::string_view name) {
  const auto section = FindElfSection(file, name);
  if (!section) return "<none>";
  return ReadFile(file).substr(section->Offset, section->Size);
}

TEST(ElfSectionTest, AddedSectionIsFoundByUsAndByObjcopy) {
  TempFolder tmp;
  WriteFile(tmp / "elf64", MinimalElf(true));
  WriteFile(tmp / "elf32", MinimalElf(false));
  fs::copy_file("/bin/true", tmp / "true");
  std::string payload;
  // 5000 bytes cycling from 0 to 250, null bytes included.
  for (int i = 0; i < 5000; ++i) payload += static_cast<char>(i % 251);
  WriteFile(tmp / "payload", payload);
  WriteFile(tmp / "second", "second payload");

  for (const char* name : {"elf64", "elf32", "true"}) {
    SCOPED_TRACE(name);
    const std::string in = tmp / name, once = in + ".1", twice = in + ".2";
    EXPECT_EQ(SectionBytes(in, "MOXTRESOR"), "<none>");
    AddElfSection(in, "MOXTRESOR", tmp / "payload", once);
    EXPECT_EQ(SectionBytes(once, "MOXTRESOR"), payload);
    // The existing names keep their place at the start of the name table.
    EXPECT_EQ(SectionBytes(once, ".shstrtab").substr(0, 11), std::string("\0.shstrtab\0", 11));

    // Embedding again replaces the section instead of adding a second one.
    AddElfSection(once, "MOXTRESOR", tmp / "second", twice);
    EXPECT_EQ(SectionBytes(twice, "MOXTRESOR"), "second payload");
    const auto objcopy = RunProgram({"/usr/bin/objcopy", "--dump-section", "MOXTRESOR=" + in + ".dump", twice, in + ".copy"});
    EXPECT_EQ(objcopy.status, 0) << objcopy.err;
    EXPECT_EQ(ReadFile(in + ".dump"), "second payload");
    const auto readelf = RunProgram({"/usr/bin/readelf", "-S", "-W", twice});
    EXPECT_EQ(readelf.err, "");
    // The first and last matches coincide, so the name is listed only once.
    EXPECT_EQ(readelf.out.find("MOXTRESOR"), readelf.out.rfind("MOXTRESOR"));
  }

  // The program still runs, with its permission bits.
  EXPECT_EQ(fs::status(tmp / "true.2").permissions(), fs::status("/bin/true").permissions());
  EXPECT_EQ(RunProgram({tmp / "true.2"}).status, 0);
}

TEST(ElfSectionTest, FilesThatAreNotLittleEndianElf) {
  TempFolder tmp;
  std::string bigEndian = MinimalElf(true);
  // A data-encoding byte of 2 marks big-endian.
  bigEndian[5] = 2;
  std::string noTable = MinimalElf(true);
  // A section table offset of zero means the file has no table.
  Put(noTable, 0x28, 8, 0);
  std::string damagedTable = MinimalElf(false);
  // A table offset far past the end of the 148-byte file.
  Put(damagedTable, 0x20, 4, 0x7ffffff0);
  const std::pair<const char*, std::string> files[] = {
      {"text", "just text, long enough to hold an ELF header's worth of bytes at least......"},
      {"empty", ""},
      {"bigendian", bigEndian},
      {"notable", noTable},
      {"damaged", damagedTable},
  };
  for (const auto& [name, bytes] : files) {
    WriteFile(tmp / name, bytes);
    EXPECT_THROW(FindElfSection(tmp / name, "MOXTRESOR"), EElfError) << name;
    EXPECT_THROW(AddElfSection(tmp / name, "MOXTRESOR", tmp / name, tmp / "out"), EElfError) << name;
  }
  // A missing file is an I/O error, not an ELF one.
  EXPECT_THROW(FindElfSection(tmp / "missing", "MOXTRESOR"), std::system_error);
  // /bin/true has no such section, so nothing is copied and no file is made.
  EXPECT_FALSE(CopyElfSection("/bin/true", "MOXTRESOR", tmp / "never"));
  EXPECT_FALSE(fs::exists(tmp / "never"));
}

}  // namespace
}  // namespace hk
