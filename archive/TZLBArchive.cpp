/*
 * Opens an archive from a file or from bytes in memory, checks the footer's CRC-32 against every
 * byte before it, and reads the directory of entries, plain or deflated. ExtractAll starts a
 * TEntryProducer over the entries' spans and takes its pieces entry by entry in directory order.
 * Each entry is written to a file below a TDestinationFolder, or drained when the replace handler
 * declines. Progress goes through StartProgress and AddProgress, and ReportFinished closes each
 * operation with a percentage of 0.
 */
#include "TZLBArchive.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "DestinationFolder.h"
#include "FileSink.h"
#include "EntryProducer.h"
#include "Inflater.h"
#include "SystemCodePage.h"

namespace hk {
namespace {

constexpr const char* kNotFound = "Archive file not found";
constexpr const char* kUnableToOpen = "Unable to open file (%s)";
constexpr const char* kCorrupted = "The archive file appears to be corrupted";
constexpr const char* kUnableToReadList = "Unable to read archive file list";
constexpr const char* kNoArchiveOpen = "No archive is currently open";
constexpr const char* kIndexOutOfBounds = "Index out of bounds";
constexpr const char* kFileCorrupt = "File (%d) is corrupt";

constexpr std::size_t kChunkSize = 4096;      // entries and directories are produced in these
constexpr std::size_t kCRCChunkSize = 10240;  // StreamCRC reads in these
// Deflate cannot expand data by more than this factor, so a compressed directory that would
// have to inflate beyond it is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

EArchiveError CorruptEntry(int index) {
  return EArchiveError(FormatMessage(kFileCorrupt, std::to_string(index)));
}

// Where an entry goes below the destination. Nothing for an entry whose name or path could
// lead outside it: no name, ".", "..", a name holding a folder separator or a zero byte, or
// (when paths are used) a path that is absolute or climbs with "..".
struct TEntryPlace {
  std::string folder;  // relative, "/" between components
  std::string name;
};

// The checks look at the bytes as stored: converting them for display changes no "/", "\", "."
// or zero byte, and makes none.
std::optional<TEntryPlace> EntryPlace(const TArchiveEntry& entry, bool withPath) {
  if (!IsPlainEntryName(entry.Name)) return std::nullopt;
  TEntryPlace place{"", ToDisplayText(entry.Name)};
  if (!withPath) return place;
  if (!IsRelativeEntryPath(entry.Path)) return std::nullopt;
  place.folder = ToDisplayText(entry.Path);
  // Backslashes become "/" so that Enter sees each path component.
  std::replace(place.folder.begin(), place.folder.end(), '\\', '/');
  return place;
}

bool FileExists(const std::string& fileName) {
  struct stat st;
  // stat follows symbolic links; a folder counts as no file.
  return ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

TZLBArchive::TZLBArchive() = default;

TZLBArchive::~TZLBArchive() {
  // Set first so that CloseArchive's ReportFinished calls no handler while the object goes away.
  destroying_ = true;
  CloseArchive();
}

bool TZLBArchive::OpenArchive(const std::string& fileName) { return Open(fileName, nullptr); }

bool TZLBArchive::OpenArchiveFromBytes(const std::string& name,
                                       std::shared_ptr<const std::string> bytes) {
  // A null pointer becomes an empty string, which still takes the in-memory path and then fails
  // the size check as corrupted.
  if (!bytes) bytes = std::make_shared<const std::string>();
  return Open(name, std::move(bytes));
}

bool TZLBArchive::Open(const std::string& fileName, std::shared_ptr<const std::string> bytes) {
  // An archive open before is closed first, even when the new name is empty and false is returned.
  if (!fileName_.empty()) CloseArchive();
  if (fileName.empty()) return false;
  if (!bytes && !FileExists(fileName)) throw EArchiveError(kNotFound);
  fileName_ = fileName;
  bytes_ = std::move(bytes);

  std::unique_ptr<TByteSource> source;
  try {
    source = OpenSource();
    const std::uint64_t size = source->Size();
    char footerBytes[TArchiveFooter::kSize];
    if (size < TArchiveFooter::kSize ||
        source->ReadAt(size - TArchiveFooter::kSize, footerBytes, sizeof footerBytes) != sizeof footerBytes)
      throw EArchiveError(kCorrupted);
    const TArchiveFooter footer = TArchiveFooter::Decode(footerBytes);
    // The CRC covers every byte from the start up to the footer.
    if (StreamCRC(*source, TArchiveFooter::kSize) != footer.CRC) throw EArchiveError(kCorrupted);
    footer_ = footer;
    // Entries and the directory must lie before this point.
    dataLimit_ = size - TArchiveFooter::kSize;
  } catch (...) {
    // A name that failed to open does not count as an open archive.
    fileName_.clear();
    bytes_.reset();
    footer_ = TArchiveFooter{};
    throw;
  }

  try {
    ReadDirectory(*source);
    if (OnArchiveOpened) OnArchiveOpened(*this);
  } catch (...) {
    // A throwing OnArchiveOpened handler is treated like a bad directory: the archive is closed
    // and the handler's exception is replaced by kUnableToReadList.
    CloseArchive();
    throw EArchiveError(kUnableToReadList);
  }
  source.reset();
  ReportFinished();
  return true;
}

std::unique_ptr<TByteSource> TZLBArchive::OpenSource() const {
  if (bytes_) return std::make_unique<TMemoryByteSource>(bytes_);
  try {
    return std::make_unique<TFileByteSource>(fileName_);
  } catch (const std::system_error&) {
    throw EArchiveError(FormatMessage(kUnableToOpen, fileName_));
  }
}

void TZLBArchive::ReadDirectory(TByteSource& source) {
  // A negative count or a directory starting past the footer is refused before any size is
  // computed from them.
  if (footer_.Count < 0 || footer_.DirectoryOffset > dataLimit_) throw EArchiveError(kUnableToReadList);
  const std::uint64_t length = std::uint64_t(footer_.Count) * TArchiveEntry::kSize;
  const std::uint64_t room = dataLimit_ - footer_.DirectoryOffset;
  // Example: with 100 bytes between the directory and the footer, a compressed directory may claim
  // up to 103200 bytes and a plain one at most 100.
  if (length > (footer_.DirectoryCompressed ? room * kMaxInflateRatio : room))
    throw EArchiveError(kUnableToReadList);

  TSourceReader reader(source, footer_.DirectoryOffset, dataLimit_);
  std::string directory;
  if (footer_.DirectoryCompressed) {
    // The text grows only as bytes really arrive, so a count that lies costs no memory.
    StartProgress("Extracting archive registry", length);
    TInflater inflater;
    char chunk[kChunkSize];
    while (directory.size() < length) {
      const std::size_t want = std::min<std::uint64_t>(kChunkSize, length - directory.size());
      const std::size_t got = inflater.Produce(reader, chunk, want);
      directory.append(chunk, got);
      if (got > 0) AddProgress(got);
      // A short chunk means the stream ended or broke before the directory was complete.
      if (got < want) throw EArchiveError(kUnableToReadList);
    }
  } else {
    directory.resize(length);
    if (reader.Read(directory.data(), length) != length) throw EArchiveError(kUnableToReadList);
  }

  entries_.reserve(footer_.Count);
  // Each entry is decoded from its own kSize-byte slice; length is a multiple of kSize, so no
  // slice runs past the text.
  for (std::uint64_t at = 0; at < length; at += TArchiveEntry::kSize)
    entries_.push_back(TArchiveEntry::Decode(directory.data() + at));
}

void TZLBArchive::CloseArchive() {
  entries_.clear();
  entries_.shrink_to_fit();
  footer_ = TArchiveFooter{};
  fileName_.clear();
  bytes_.reset();
  dataLimit_ = 0;
  ReportFinished();
}

int TZLBArchive::EntryCount() const {
  if (fileName_.empty()) throw EArchiveError(kNoArchiveOpen);
  return static_cast<int>(entries_.size());
}

TArchiveEntry TZLBArchive::GetEntry(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) throw EArchiveError(kIndexOutOfBounds);
  return entries_[index];
}

void TZLBArchive::ExtractAll(const std::string& destination) {
  if (fileName_.empty()) throw EArchiveError(kNoArchiveOpen);
  try {
    auto source = OpenSource();
    std::vector<TEntrySpan> spans;
    spans.reserve(entries_.size());
    for (const TArchiveEntry& entry : entries_) spans.push_back({entry.Offset, entry.Size, entry.Stored != 0});
    // The producer's thread starts here and begins reading before the destination folder exists.
    // Declared after source and before folder, it outlives the folder and is outlived by the
    // source, and its destructor stops and joins the thread when an entry throws.
    TEntryProducer producer(*source, dataLimit_, std::move(spans));
    TDestinationFolder folder(destination);
    // Entries must be taken in directory order, each through WriteEntry or SkipEntry, because the
    // producer delivers pieces in that order; leaving an entry's pieces untaken would shift every
    // later piece onto the wrong file.
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) ExtractEntry(producer, i, folder);
  } catch (...) {
    ReportFinished();
    throw;
  }
  ReportFinished();
}

void TZLBArchive::ExtractEntry(TEntryProducer& producer, int index, TDestinationFolder& folder) {
  const TArchiveEntry& entry = entries_[index];
  const auto place = EntryPlace(entry, ExtractWithPath);
  // The same limit the producer uses to decide whether an entry's bytes can be read at all.
  if (!place || entry.Offset > dataLimit_) throw CorruptEntry(index);

  folder.Enter(place->folder);
  const std::string target = JoinPath(folder.Text(), place->name);
  std::optional<TFileSink> sink = folder.CreateNew(place->name, entry.Size);
  if (!sink) {
    // With no handler, existing files are overwritten; a handler must set replace to true to
    // overwrite.
    bool replace = !OnReplaceFile;  // the handler is asked with Replace off
    if (OnReplaceFile) OnReplaceFile(target, replace);
    if (!replace) {
      SkipEntry(producer, entry);
      return;
    }
    sink.emplace(folder.Replace(place->name, entry.Size));
  }
  StartProgress(FormatMessage("Extracting %s", place->name), entry.Size);
  WriteEntry(producer, index, *sink);
  // Close reports write errors before the CRC check reads the file back.
  sink->Close();

  if (CheckCRC) {
    std::uint32_t crc;
    try {
      // The whole written file is read back from disk, not the pieces held in memory.
      crc = StreamCRC(*folder.OpenForReading(place->name), 0);
    } catch (const std::system_error&) {
      throw CorruptEntry(index);
    }
    if (crc != entry.CRC) throw CorruptEntry(index);
  }
  if (OnFileExtracted) OnFileExtracted(target);
}

void TZLBArchive::WriteEntry(TEntryProducer& producer, int index, TFileSink& target) {
  // An entry of size 0 has no pieces, so taking one here would take the next entry's first piece.
  if (entries_[index].Size == 0) return;
  for (;;) {
    TEntryPiece piece = producer.Next();
    // Progress is reported chunk by chunk, as if each chunk had been produced on its own.
    const std::size_t got = piece.Bytes.size();
    for (std::size_t reported = 0; reported < got; reported += kChunkSize)
      AddProgress(std::min(kChunkSize, got - reported));
    // The bytes of a failed piece are still written before the error is thrown.
    target.Write(piece.Bytes.data(), got);
    if (piece.Failed) throw CorruptEntry(index);
    const bool last = piece.Last;
    producer.Recycle(std::move(piece));
    if (last) return;
  }
}

void TZLBArchive::SkipEntry(TEntryProducer& producer, const TArchiveEntry& entry) {
  if (entry.Size == 0) return;
  // The pieces are taken and given back unread so that the next entry's pieces come next.
  for (bool last = false; !last;) {
    TEntryPiece piece = producer.Next();
    last = piece.Last;
    producer.Recycle(std::move(piece));
  }
}

std::uint32_t TZLBArchive::StreamCRC(TByteSource& stream, std::uint64_t leaveOut) {
  const std::uint64_t size = stream.Size();
  // Example: a source exactly as long as the footer, with leaveOut equal to its size, has nothing
  // to check and yields 0.
  if (size <= leaveOut) return 0;
  const std::uint64_t end = size - leaveOut;
  std::uint32_t crc = 0;
  char chunk[kCRCChunkSize];
  for (std::uint64_t at = 0; at < end;) {
    const std::size_t want = std::min<std::uint64_t>(kCRCChunkSize, end - at);
    const std::size_t got = stream.ReadAt(at, chunk, want);
    crc = UpdateCRC32(crc, chunk, got);
    at += got;
    // A short read ends the sum early, and the CRC then covers only what was read.
    if (got < want) break;
  }
  return crc;
}

void TZLBArchive::ListFolderFiles(const std::string& folder, std::vector<std::string>& list) const {
  std::string base = folder;
  // A lone "/" is kept so that the root still names a folder.
  if (base.size() > 1 && base.back() == '/') base.pop_back();

  std::vector<std::filesystem::directory_entry> entries;
  std::error_code ec;
  // An error in opening or reading the folder ends the listing quietly with what was read so far.
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

  std::vector<std::string> collected;
  for (const auto& entry : entries) {
    const std::string path = JoinPath(base, entry.path().filename().string());
    // A symbolic link is listed as what it is, never followed into another folder.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      // A sub-folder's entries go straight into list while this folder's wait in collected, so
      // they come first.
      if (RecursePaths) ListFolderFiles(path, list);
      // The folder's own path follows its contents.
      if (SavePaths) collected.push_back(path);
    } else {
      collected.push_back(path);
    }
  }
  list.insert(list.end(), collected.begin(), collected.end());
}

std::string TZLBArchive::MakeTempFileName() {
  GError* error = nullptr;
  gchar* name = nullptr;
  const int fd = g_file_open_tmp("ZLBXXXXXX", &name, &error);
  if (fd < 0) {
    const std::string message = error ? error->message : "cannot create a temporary file";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  ::close(fd);
  std::string result = name;
  g_free(name);
  return result;
}

void TZLBArchive::StartProgress(std::string message, std::uint64_t total) {
  progressMessage_ = std::move(message);
  progressTotal_ = total;
  progressCount_ = 0;
}

void TZLBArchive::AddProgress(std::uint64_t count) {
  progressCount_ += count;
  // The count grows even when no handler is called, and a total of 0 reports nothing, which avoids
  // dividing by zero.
  if (destroying_ || !OnProgress || progressTotal_ == 0) return;
  // Rounded to the nearest integer, halves to even.
  const double percentage = std::nearbyint(double(progressCount_) / double(progressTotal_) * 100.0);
  OnProgress(progressMessage_, static_cast<int>(percentage));
}

void TZLBArchive::ReportFinished() {
  // After CloseArchive fileName_ is empty, so that report carries an empty message.
  if (!destroying_ && OnProgress) OnProgress(fileName_, 0);
}

}  // namespace hk
