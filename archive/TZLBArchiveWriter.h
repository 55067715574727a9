#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveFormat.h"
#include "ByteSource.h"
#include "FileSink.h"

namespace hk {

// Writes an archive that TZLBArchive reads: the entries' data one after another from offset
// 0, then the directory (532 bytes per entry), then the 36-byte footer. With fcNone entries
// and directory are stored as they are; any other level compresses both with zlib and records
// the level in each entry. Each entry is written as it is added; Finish() completes the file.
class TZLBArchiveWriter {
 public:
  TZLBArchiveWriter(const std::string& fileName,
                    TFileCompressionLevel level = TFileCompressionLevel::fcDefault);

  // name is the file name as stored (no folder separators); path, empty or a relative folder
  // with "/" or "\" between components, is stored with "\" for ExtractWithPath.
  // Throws EArchiveError for a name or path the reader would refuse or that is too long.
  void AddFile(const std::string& sourceFile, const std::string& name, const std::string& path = "");
  void AddBytes(std::string bytes, const std::string& name, const std::string& path = "");
  // Writes the directory and the footer and closes the file.
  void Finish();

 private:
  void AddEntry(TByteSource& source, const std::string& name, const std::string& path);
  void WriteStored(TByteSource& source, TArchiveEntry& entry);
  void WriteCompressed(TByteSource& source, TArchiveEntry& entry);
  void Put(const void* data, std::size_t length);

  std::string fileName_;
  TFileCompressionLevel level_;
  TFileSink sink_;
  std::uint64_t offset_ = 0;
  std::uint32_t crc_ = 0;  // of every byte written so far
  std::vector<TArchiveEntry> entries_;
  bool finished_ = false;
};

}  // namespace hk
