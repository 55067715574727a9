/*
 * Encodes and decodes the fixed-size footer and directory entries of the archive as little-endian
 * fields at fixed offsets. It also checks entry names and paths before they become file names, and
 * wraps zlib's CRC-32. Encode starts from a zeroed array, so the gaps and the tail of each text
 * field stay zero. Decode reads the same offsets back and ignores the reserved bytes.
 */
#include "ArchiveFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace hk {
namespace {

void PutU32(char* at, std::uint32_t value) {
  // Least significant byte first: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const char* at) {
  std::uint32_t value = 0;
  // Reads from the last byte down, so each shift moves the bytes already read up; this is the
  // inverse of PutU32.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

// A short text field: one length byte, the text, zero bytes to the end of the 256-byte field.
void PutText(char* at, const std::string& text, const char* what) {
  // The limit is 255 because the length must fit in the single length byte.
  if (text.size() > TArchiveEntry::kMaxText)
    throw EArchiveError(std::string("The ") + what + " is longer than 255 bytes: " + text);
  at[0] = static_cast<char>(text.size());
  // The bytes after the text stay zero only because the caller passes a zeroed array.
  std::memcpy(at + 1, text.data(), text.size());
}

std::string GetText(const char* at) {
  // Takes the length byte as it is; at most 255 bytes follow, all inside the 256-byte field.
  return std::string(at + 1, static_cast<unsigned char>(at[0]));
}

}  // namespace

std::array<char, TArchiveFooter::kSize> TArchiveFooter::Encode() const {
  std::array<char, kSize> bytes{};
  PutU32(&bytes[0], CRC);
  PutU32(&bytes[4], static_cast<std::uint32_t>(Count));
  PutU32(&bytes[8], FormatWord);
  PutU32(&bytes[12], DirectoryLength);
  PutU32(&bytes[16], DirectoryOffset);
  bytes[20] = DirectoryCompressed ? 1 : 0;
  return bytes;
}

TArchiveFooter TArchiveFooter::Decode(const char* bytes) {
  TArchiveFooter footer;
  footer.CRC = GetU32(bytes);
  // Count goes through an unsigned word and back, so the bytes FF FF FF FF read as -1.
  footer.Count = static_cast<std::int32_t>(GetU32(bytes + 4));
  footer.FormatWord = GetU32(bytes + 8);
  footer.DirectoryLength = GetU32(bytes + 12);
  footer.DirectoryOffset = GetU32(bytes + 16);
  footer.DirectoryCompressed = bytes[20] != 0;
  return footer;
}

std::array<char, TArchiveEntry::kSize> TArchiveEntry::Encode() const {
  std::array<char, kSize> bytes{};
  PutText(&bytes[0], Name, "entry name");
  PutText(&bytes[256], Path, "entry path");
  PutU32(&bytes[512], Size);
  PutU32(&bytes[516], StoredLength);
  PutU32(&bytes[520], Offset);
  PutU32(&bytes[524], CRC);
  bytes[528] = Stored ? 1 : 0;
  bytes[529] = static_cast<char>(Level);
  return bytes;
}

TArchiveEntry TArchiveEntry::Decode(const char* bytes) {
  TArchiveEntry entry;
  entry.Name = GetText(bytes);
  entry.Path = GetText(bytes + 256);
  entry.Size = GetU32(bytes + 512);
  entry.StoredLength = GetU32(bytes + 516);
  entry.Offset = GetU32(bytes + 520);
  entry.CRC = GetU32(bytes + 524);
  entry.Stored = bytes[528] != 0;
  entry.Level = static_cast<std::uint8_t>(bytes[529]);
  return entry;
}

bool IsPlainEntryName(std::string_view name) {
  // The view is given length 3 so the zero byte is part of the set; a plain string literal would
  // end at it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsRelativeEntryPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return false;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
  // pos runs up to size inclusive, so the last component is checked even when it is empty.
  // "a\..\b" splits into "a", "..", "b" and is refused, while "a..b" passes.
  for (std::size_t pos = 0; pos <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("/\\", pos), path.size());
    if (path.substr(pos, end - pos) == "..") return false;
    pos = end + 1;
  }
  return true;
}

std::uint32_t UpdateCRC32(std::uint32_t crc, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const Bytef*>(data);
  // zlib takes lengths as uInt; feed very long buffers in slices.
  while (length > 0) {
    // Slices of at most 2^30 bytes always fit zlib's uInt length.
    const auto slice = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
    crc = static_cast<std::uint32_t>(::crc32(crc, bytes, slice));
    bytes += slice;
    length -= slice;
  }
  return crc;
}

std::string FormatMessage(std::string_view pattern, std::string_view argument) {
  std::string text(pattern);
  // Only one marker is replaced: "%s" if it occurs anywhere, else the first "%d". A pattern with
  // neither comes back unchanged.
  for (const char* marker : {"%s", "%d"}) {
    if (const auto at = text.find(marker); at != std::string::npos) {
      text.replace(at, 2, argument);
      break;
    }
  }
  return text;
}

}  // namespace hk
