#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hk {

// Every failure of the archive code is raised as this error; its text is the message a user
// sees ("Archive file not found", "File (3) is corrupt", ...).
class EArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TFileCompressionLevel : std::uint8_t { fcNone = 0, fcFastest = 1, fcDefault = 2, fcMaximum = 3 };

// The last 36 bytes of an archive. All numbers are little-endian.
struct TArchiveFooter {
  static constexpr std::size_t kSize = 36;

  std::uint32_t CRC = 0;              // CRC-32 of every byte before the footer
  std::int32_t Count = 0;             // number of entries
  std::uint32_t FormatWord = 1;       // written as 1, never read
  std::uint32_t DirectoryLength = 0;  // bytes the directory occupies, never read
  std::uint32_t DirectoryOffset = 0;
  bool DirectoryCompressed = false;   // the directory is one zlib stream

  std::array<char, kSize> Encode() const;
  static TArchiveFooter Decode(const char* bytes);  // kSize bytes; reserved bytes are ignored
};

// One directory entry of 532 bytes. Name and path are kept as the raw bytes of the archive
// (a length byte and up to 255 bytes each, in the code page of the writer's system).
struct TArchiveEntry {
  static constexpr std::size_t kSize = 532;
  static constexpr std::size_t kMaxText = 255;

  std::string Name;
  std::string Path;                   // relative folder, "\" between components; may be empty
  std::uint32_t Size = 0;             // uncompressed length
  std::uint32_t StoredLength = 0;     // bytes in the archive, never read
  std::uint32_t Offset = 0;           // file offset of the entry's data
  std::uint32_t CRC = 0;              // CRC-32 of the uncompressed bytes
  bool Stored = false;                // the data is the file's bytes as they are
  std::uint8_t Level = 0;             // TFileCompressionLevel the writer used, never read

  std::array<char, kSize> Encode() const;  // throws when Name or Path is longer than 255 bytes
  static TArchiveEntry Decode(const char* bytes);  // kSize bytes
};

// What keeps an entry inside the folder it is extracted to; the reader refuses, and the writer
// never stores, anything else. A name is not empty, "." or "..", and holds no "/", "\" or zero
// byte. A path is relative, has "/" or "\" between components, and holds no ".." component and
// no zero byte.
bool IsPlainEntryName(std::string_view name);
bool IsRelativeEntryPath(std::string_view path);

// zlib's CRC-32 of bytes, continuing from crc (0 to start).
std::uint32_t UpdateCRC32(std::uint32_t crc, const void* data, std::size_t length);

// "File (%d) is corrupt" and the like, with the printf-style argument filled in.
std::string FormatMessage(std::string_view pattern, std::string_view argument);

}  // namespace hk
