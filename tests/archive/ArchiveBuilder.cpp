/*
 * Builds archive files by hand for the reader tests. Each entry's bytes, raw when stored and a
 * zlib stream otherwise, are laid end to end from offset 0. A directory of 532-byte records
 * follows, deflated as a whole when compressDirectory is set, and then a 36-byte footer. Any value
 * a test has overridden is written instead of the true one, so damaged archives can be made on
 * purpose.
 */
#include "ArchiveBuilder.h"

#include <zlib.h>

#include <stdexcept>

namespace hk::test {

std::string Deflate(const std::string& data) {
  // compressBound gives the largest size compress2 can produce, so the buffer is never too small;
  // length then receives the real size, which the resize below keeps.
  uLongf length = compressBound(data.size());
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                reinterpret_cast<const Bytef*>(data.data()), data.size(), 6) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(length);
  return out;
}

std::uint32_t Crc(const std::string& data) {
  return crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size());
}

void PutU32(std::string& out, std::size_t at, std::uint32_t value) {
  // Writes little-endian: 0x01020304 becomes the bytes 04 03 02 01. The four bytes from at must
  // already lie inside out.
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

void FixFooterCrc(std::string& archive) {
  // The footer starts 36 bytes before the end, and its first four bytes hold the CRC-32 of
  // everything in front of it, as Build writes it.
  PutU32(archive, archive.size() - 36, Crc(archive.substr(0, archive.size() - 36)));
}

std::string HandArchive::Build() const {
  std::string file;
  std::string directory;
  for (const auto& e : entries) {
    const std::size_t start = file.size();
    file += e.stored ? e.data : e.stream.value_or(Deflate(e.data));
    // Record layout: name length at 0 and name from 1; path length at 256 and path from 257; size,
    // stored length, offset and CRC as 32-bit values at 512, 516, 520 and 524; stored flag at 528;
    // level byte at 529; two zero bytes at the end.
    std::string d(532, '\0');
    d[0] = static_cast<char>(e.name.size());
    d.replace(1, e.name.size(), e.name);
    d[256] = static_cast<char>(e.path.size());
    d.replace(257, e.path.size(), e.path);
    PutU32(d, 512, e.size.value_or(std::uint32_t(e.data.size())));
    // The stored length is always measured from what was appended, so an overridden stream keeps
    // this field consistent with the bytes actually in the file.
    PutU32(d, 516, std::uint32_t(file.size() - start));
    PutU32(d, 520, e.offset.value_or(std::uint32_t(start)));
    PutU32(d, 524, e.crc.value_or(Crc(e.data)));
    d[528] = e.stored ? 1 : 0;
    d[529] = e.stored ? 0 : 2;
    directory += d;
  }
  if (!directoryOverride.empty()) directory = directoryOverride;
  else if (compressDirectory) directory = Deflate(directory);
  const std::size_t dirStart = file.size();
  file += directory;

  std::string footer(36, '\0');
  PutU32(footer, 4, std::uint32_t(count.value_or(std::int32_t(entries.size()))));
  PutU32(footer, 8, 1);
  PutU32(footer, 12, std::uint32_t(directory.size()));
  PutU32(footer, 16, directoryOffset.value_or(std::uint32_t(dirStart)));
  footer[20] = compressDirectory ? 1 : 0;
  // Computed last, over data and directory together, so it covers every byte before the footer.
  PutU32(footer, 0, Crc(file));
  return file + footer;
}

}  // namespace hk::test
