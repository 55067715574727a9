#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFormat.h"
#include "ByteSource.h"

namespace hk {

class TDestinationFolder;
class TEntryProducer;
class TFileSink;

using TReplaceFileEvent = std::function<void(const std::string& fileName, bool& replace)>;
using TFileExtractedEvent = std::function<void(const std::string& fileName)>;
using TErrorLogEvent = std::function<void(const std::string& message)>;
using TProgressEvent = std::function<void(const std::string& message, int percentage)>;
class TZLBArchive;
using TNotifyEvent = std::function<void(TZLBArchive& sender)>;

// The extractor of the system's resource archives: opens an archive, checks its CRC-32,
// holds its directory in memory and writes its entries to a folder. Every failure is raised
// as EArchiveError with the message a user sees.
class TZLBArchive {
 public:
  TZLBArchive();
  ~TZLBArchive();
  TZLBArchive(const TZLBArchive&) = delete;
  TZLBArchive& operator=(const TZLBArchive&) = delete;

  TFileCompressionLevel CompressionLevel = TFileCompressionLevel::fcDefault;
  bool ExtractWithPath = false;  // extract into the destination plus the entry's path
  bool CheckCRC = false;         // compare each written file's CRC-32 with its entry's
  bool SavePaths = false;        // ListFolderFiles lists the folders it meets
  bool RecursePaths = false;     // ListFolderFiles descends into sub-folders

  TReplaceFileEvent OnReplaceFile;      // asked before an existing file is overwritten
  TFileExtractedEvent OnFileExtracted;  // told after a file has been written
  TNotifyEvent OnArchiveOpened;         // told after the directory has been read
  TFileExtractedEvent OnStreamExtracted;  // never raised by the operations here
  TErrorLogEvent OnErrorLogged;           // never raised: failures are thrown
  TProgressEvent OnProgress;

  // Makes the file the open archive. False, with nothing open, for the empty name.
  bool OpenArchive(const std::string& fileName);
  // The same for an archive held in memory; name is what progress reports show.
  bool OpenArchiveFromBytes(const std::string& name, std::shared_ptr<const std::string> bytes);
  void CloseArchive();

  int EntryCount() const;
  TArchiveEntry GetEntry(int index) const;
  void ExtractAll(const std::string& destination);

  // CRC-32 of the bytes from 0 up to leaveOut bytes before the end, read in 10240-byte
  // pieces; 0 when the source holds leaveOut bytes or fewer.
  static std::uint32_t StreamCRC(TByteSource& stream, std::uint64_t leaveOut);
  // Appends the full paths of the folder's files (and, with SavePaths, of its sub-folders;
  // with RecursePaths, of everything below) to list, a sub-folder's contents first.
  void ListFolderFiles(const std::string& folder, std::vector<std::string>& list) const;
  // A new, empty, uniquely named file "ZLB..." in the temp folder, made by this call.
  static std::string MakeTempFileName();

 private:
  bool Open(const std::string& fileName, std::shared_ptr<const std::string> bytes);
  std::unique_ptr<TByteSource> OpenSource() const;
  void ReadDirectory(TByteSource& source);
  void ExtractEntry(TEntryProducer& producer, int index, TDestinationFolder& folder);
  void WriteEntry(TEntryProducer& producer, int index, TFileSink& target);
  void SkipEntry(TEntryProducer& producer, const TArchiveEntry& entry);
  void StartProgress(std::string message, std::uint64_t total);
  void AddProgress(std::uint64_t count);
  void ReportFinished();

  std::string fileName_;
  std::shared_ptr<const std::string> bytes_;  // set when the open archive lives in memory
  TArchiveFooter footer_;
  std::vector<TArchiveEntry> entries_;
  std::uint64_t dataLimit_ = 0;  // where the footer starts: no entry's data reaches past it

  std::string progressMessage_;
  std::uint64_t progressTotal_ = 0;
  std::uint64_t progressCount_ = 0;
  bool destroying_ = false;
};

}  // namespace hk
