/*
 * Reads and extends little-endian ELF files of either class. TElfImage reads the ELF header, the
 * section table and the section-name table through a TByteSource, checking offsets and lengths
 * against the file size. TSectionHeader keeps each header's raw bytes and reads or sets fields at
 * the offsets TElfClass gives. FindElfSection and CopyElfSection locate a section by name and copy
 * its bytes out. AddElfSection writes a new file: the original bytes, then a grown name table, the
 * payload and a rewritten section table.
 */
#include "ElfSection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "ByteSource.h"
#include "FileSink.h"

namespace hk {
namespace {

constexpr std::uint32_t kProgBits = 1;
constexpr std::uint32_t kNoBits = 8;
constexpr std::uint64_t kLoReserve = 0xff00;  // SHN_LORESERVE: counts from here are escaped
constexpr std::uint16_t kXIndex = 0xffff;     // SHN_XINDEX

// Reads width bytes as a little-endian unsigned number: the bytes 34 12 with width 2 give 0x1234.
std::uint64_t Get(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

// Writes the low width bytes of value little-endian, the inverse of Get.
void Put(char* at, int width, std::uint64_t value) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The field layout of the two ELF classes.
struct TElfClass {
  bool is64;
  int word;  // width of addresses and offsets
  std::size_t headerSize, sectionHeaderSize;
  std::size_t shoffAt, shentsizeAt, shnumAt, shstrndxAt;
  std::size_t nameAt, typeAt, offsetAt, sizeAt, linkAt, alignAt;
};

constexpr TElfClass kElf64{true, 8, 64, 64, 0x28, 0x3A, 0x3C, 0x3E, 0, 4, 24, 32, 40, 48};
constexpr TElfClass kElf32{false, 4, 52, 40, 0x20, 0x2E, 0x30, 0x32, 0, 4, 16, 20, 24, 32};

struct TSectionHeader {
  std::string bytes;  // the header as it is in the file, so that unknown fields stay
  const TElfClass* cls;
  std::uint64_t Field(std::size_t at, int width) const { return Get(bytes.data() + at, width); }
  void Set(std::size_t at, int width, std::uint64_t value) { Put(bytes.data() + at, width, value); }
  std::uint32_t Name() const { return std::uint32_t(Field(cls->nameAt, 4)); }
  std::uint32_t Type() const { return std::uint32_t(Field(cls->typeAt, 4)); }
  std::uint64_t Offset() const { return Field(cls->offsetAt, cls->word); }
  std::uint64_t Size() const { return Field(cls->sizeAt, cls->word); }
};

// The ELF header and the section table of a file, read through a byte source.
struct TElfImage {
  const TElfClass* cls = nullptr;
  std::string header;
  std::vector<TSectionHeader> sections;
  std::uint64_t nameTableIndex = 0;
  std::string nameTable;

  explicit TElfImage(TByteSource& file) {
    char ident[16];
    if (file.ReadAt(0, ident, sizeof ident) != sizeof ident || std::memcmp(ident, "\x7f" "ELF", 4) != 0)
      throw EElfError("not an ELF file");
    if (ident[5] != 1) throw EElfError("not a little-endian ELF file");
    cls = ident[4] == 2 ? &kElf64 : ident[4] == 1 ? &kElf32 : nullptr;
    if (!cls) throw EElfError("unknown ELF class");
    header = Read(file, 0, cls->headerSize);

    const std::uint64_t tableOffset = HeaderField(cls->shoffAt, cls->word);
    if (tableOffset == 0) throw EElfError("the ELF file has no section table");
    if (HeaderField(cls->shentsizeAt, 2) != cls->sectionHeaderSize)
      throw EElfError("unexpected ELF section header size");
    std::uint64_t count = HeaderField(cls->shnumAt, 2);
    // Section 0 is read before the count is checked, because a header count of 0 means the real
    // count sits in section 0's size field.
    const TSectionHeader first{Read(file, tableOffset, cls->sectionHeaderSize), cls};
    if (count == 0) count = first.Size();  // more sections than the header field can hold
    // Capping count at the file size divided by the header size keeps count * sectionHeaderSize
    // within the file size. The multiplication below therefore cannot overflow.
    if (count == 0 || count > file.Size() / cls->sectionHeaderSize)
      throw EElfError("damaged ELF section table");
    const std::string table = Read(file, tableOffset, count * cls->sectionHeaderSize);
    for (std::uint64_t i = 0; i < count; ++i)
      sections.push_back({table.substr(i * cls->sectionHeaderSize, cls->sectionHeaderSize), cls});

    nameTableIndex = HeaderField(cls->shstrndxAt, 2);
    // For the SHN_XINDEX escape, the real name-table index is held in section 0's link field.
    if (nameTableIndex == kXIndex) nameTableIndex = first.Field(cls->linkAt, 4);
    if (nameTableIndex >= sections.size()) throw EElfError("damaged ELF section name table");
    const TSectionHeader& names = sections[nameTableIndex];
    nameTable = Read(file, names.Offset(), names.Size());
  }

  std::uint64_t HeaderField(std::size_t at, int width) const { return Get(header.data() + at, width); }

  std::string SectionName(const TSectionHeader& section) const {
    // An out-of-range name offset gives an empty name instead of reading past the table. Otherwise
    // the name runs to the first zero byte.
    if (section.Name() >= nameTable.size()) return "";
    return std::string(nameTable.c_str() + section.Name());
  }

  TSectionHeader* Find(std::string_view name) {
    // Index 0 is the null section, and it is never matched.
    for (auto& section : sections)
      if (&section != &sections[0] && SectionName(section) == name) return &section;
    return nullptr;
  }

  static std::string Read(TByteSource& file, std::uint64_t offset, std::uint64_t length) {
    // Comparing offset first keeps Size() - offset from wrapping. A range that runs past the end
    // throws.
    if (offset > file.Size() || length > file.Size() - offset) throw EElfError("damaged ELF file");
    std::string bytes(length, '\0');
    file.ReadAt(offset, bytes.data(), length);
    return bytes;
  }
};

std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
  // Rounds up to a multiple of alignment: AlignUp(13, 8) = 16, and AlignUp(16, 8) = 16. Callers
  // pass the word width, 4 or 8.
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

std::optional<TElfSection> FindElfSection(const std::string& elfFile, std::string_view name) {
  TFileByteSource file(elfFile);
  TElfImage image(file);
  const TSectionHeader* section = image.Find(name);
  // A NOBITS section has no bytes in the file, so it is reported as absent, just like an unknown
  // name.
  if (!section || section->Type() == kNoBits) return std::nullopt;
  if (section->Offset() > file.Size() || section->Size() > file.Size() - section->Offset())
    throw EElfError("damaged ELF section");
  return TElfSection{section->Offset(), section->Size()};
}

bool CopyElfSection(const std::string& elfFile, std::string_view name, const std::string& target) {
  const auto section = FindElfSection(elfFile, name);
  if (!section) return false;
  CopyElfSection(elfFile, *section, target);
  return true;
}

void CopyElfSection(const std::string& elfFile, const TElfSection& section, const std::string& target) {
  TFileByteSource file(elfFile);
  TFileSink sink = TFileSink::Create(target);
  sink.WriteFrom(file, section.Offset, section.Size);
  sink.Close();
}

void AddElfSection(const std::string& elfFile, std::string_view name, const std::string& payloadFile,
                   const std::string& outFile) {
  TFileByteSource file(elfFile);
  TElfImage image(file);
  TFileByteSource payload(payloadFile);
  const TElfClass& cls = *image.cls;
  const std::uint64_t alignment = cls.word;

  // Everything new goes after the old end of the file: the section-name table (grown by the
  // new name when needed), the payload, and the section table.
  std::string original = TElfImage::Read(file, 0, file.Size());
  // An existing section with this name is reused. Only its offset and size are repointed at the
  // payload; its type and other fields stay.
  TSectionHeader* section = image.Find(name);
  if (!section) {
    TSectionHeader added{std::string(cls.sectionHeaderSize, '\0'), &cls};
    // The name's offset is the table size before the name and its terminating zero byte are
    // appended.
    added.Set(cls.nameAt, 4, image.nameTable.size());
    added.Set(cls.typeAt, 4, kProgBits);
    added.Set(cls.alignAt, cls.word, 1);
    image.nameTable += std::string(name) + '\0';
    image.sections.push_back(std::move(added));
    section = &image.sections.back();
  }
  // For example, a 1001-byte 64-bit file with a 90-byte name table and a 50-byte payload gets the
  // name table at 1008, the payload at 1104 and the section table at 1160.
  const std::uint64_t nameTableOffset = AlignUp(original.size(), alignment);
  const std::uint64_t payloadOffset = AlignUp(nameTableOffset + image.nameTable.size(), alignment);
  const std::uint64_t tableOffset = AlignUp(payloadOffset + payload.Size(), alignment);
  section->Set(cls.offsetAt, cls.word, payloadOffset);
  section->Set(cls.sizeAt, cls.word, payload.Size());
  // A 32-bit file holds offsets in 4 bytes, so the new section table must end within 0xffffffff.
  if (!cls.is64 && tableOffset + image.sections.size() * cls.sectionHeaderSize > 0xffffffffu)
    throw EElfError("the file would be too large for a 32-bit ELF file");

  // The name-table header now points at the copy after the original bytes. The old name table and
  // the old section table remain in the file, unreferenced.
  TSectionHeader& names = image.sections[image.nameTableIndex];
  names.Set(cls.offsetAt, cls.word, nameTableOffset);
  names.Set(cls.sizeAt, cls.word, image.nameTable.size());
  const std::uint64_t count = image.sections.size();
  Put(original.data() + cls.shoffAt, cls.word, tableOffset);
  // Counts of SHN_LORESERVE or more do not fit the header field. In that case the field gets 0 and
  // section 0's size holds the count, which is how TElfImage reads it back.
  Put(original.data() + cls.shnumAt, 2, count < kLoReserve ? count : 0);
  image.sections[0].Set(cls.sizeAt, cls.word, count < kLoReserve ? 0 : count);

  TFileSink out = TFileSink::Create(outFile);
  // Writes zeros from the bytes written so far up to offset. Offsets rise in the order they are
  // written, so each gap is zero or more.
  auto padTo = [&out](std::uint64_t offset) {
    const std::string zeros(offset - out.Written(), '\0');
    out.Write(zeros.data(), zeros.size());
  };
  out.Write(original.data(), original.size());
  padTo(nameTableOffset);
  out.Write(image.nameTable.data(), image.nameTable.size());
  padTo(payloadOffset);
  out.WriteFrom(payload, 0, payload.Size());
  padTo(tableOffset);
  for (const auto& header : image.sections) out.Write(header.bytes.data(), header.bytes.size());
  out.Close();

  struct stat st;
  // Gives the output the source file's permission bits. If stat fails, the output keeps the mode
  // it was created with.
  if (::stat(elfFile.c_str(), &st) == 0) ::chmod(outFile.c_str(), st.st_mode & 07777);
}

}  // namespace hk
