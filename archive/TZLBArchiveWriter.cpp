/*
 * Writes an archive file front to back: every byte goes through Put, which writes it to the sink,
 * adds it to the running CRC of the file and advances offset_. Each entry's Offset is therefore
 * the write position when it starts, and its StoredLength is how far that position moved. Stored
 * entries are copied piece by piece, and compressed ones pass through a TDeflater whose output
 * pieces go to Put. Finish encodes the gathered entries as the directory and writes it, deflated
 * unless the level is fcNone or there are no entries. It then writes the footer and closes the
 * sink, and any later add throws.
 */
#include "TZLBArchiveWriter.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

namespace hk {
namespace {

// Size of the deflater's output buffer, so each output call gets at most 256 KiB.
constexpr std::size_t kPieceSize = 256 * 1024;
// Entry sizes and offsets are stored in 32 bits, and Put refuses to write past this position.
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

// Only fcFastest and fcMaximum pick their own zlib levels; every other value, fcDefault included,
// gets zlib's default.
int ZlibLevel(TFileCompressionLevel level) {
  switch (level) {
    case TFileCompressionLevel::fcFastest: return Z_BEST_SPEED;
    case TFileCompressionLevel::fcMaximum: return Z_BEST_COMPRESSION;
    default: return Z_DEFAULT_COMPRESSION;
  }
}

void CheckName(const std::string& name) {
  if (!IsPlainEntryName(name) || name.size() > TArchiveEntry::kMaxText)
    throw EArchiveError("Invalid entry name: " + name);
}

// The stored form of a relative folder: "\" between components, no empty or "." components.
std::string StoredPath(const std::string& path) {
  if (!IsRelativeEntryPath(path)) throw EArchiveError("Invalid entry path: " + path);
  std::string stored;
  // Using <= runs the loop once more after the last separator, so the final component is kept;
  // "a//./b/" yields "a", "", ".", "b", "" and is stored as "a\b".
  for (std::size_t pos = 0; pos <= path.size();) {
    // find_first_of returns npos after the last separator; clamping it to the size makes the rest
    // of the string the last component.
    const std::size_t end = std::min(path.find_first_of("/\\", pos), path.size());
    const std::string part = path.substr(pos, end - pos);
    pos = end + 1;
    if (!part.empty() && part != ".") stored += (stored.empty() ? "" : "\\") + part;
  }
  // The length limit is checked after doubled separators and "." components are dropped.
  if (stored.size() > TArchiveEntry::kMaxText) throw EArchiveError("Invalid entry path: " + path);
  return stored;
}

// A deflate stream that hands each piece of output to a function.
class TDeflater {
 public:
  explicit TDeflater(int level) {
    if (::deflateInit(&stream_, level) != Z_OK) throw std::bad_alloc();
  }
  ~TDeflater() { ::deflateEnd(&stream_); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  template <typename Output>
  void Feed(const char* data, std::size_t length, bool last, Output&& output) {
    stream_.next_in = reinterpret_cast<const Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(length);
    int result;
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(out_.get());
      stream_.avail_out = kPieceSize;
      result = ::deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      output(out_.get(), kPieceSize - stream_.avail_out);
    } while (stream_.avail_out == 0 || (last && result != Z_STREAM_END));
  }

 private:
  z_stream stream_{};
  // The buffer is left uninitialised, because only the bytes deflate wrote are passed to output.
  std::unique_ptr<char[]> out_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
};

}  // namespace

TZLBArchiveWriter::TZLBArchiveWriter(const std::string& fileName, TFileCompressionLevel level)
    : fileName_(fileName), level_(level), sink_(TFileSink::Create(fileName)) {}

void TZLBArchiveWriter::AddFile(const std::string& sourceFile, const std::string& name,
                                const std::string& path) {
  TFileByteSource source(sourceFile);
  AddEntry(source, name, path);
}

void TZLBArchiveWriter::AddBytes(std::string bytes, const std::string& name, const std::string& path) {
  TMemoryByteSource source(std::make_shared<const std::string>(std::move(bytes)));
  AddEntry(source, name, path);
}

void TZLBArchiveWriter::AddEntry(TByteSource& source, const std::string& name, const std::string& path) {
  if (finished_) throw EArchiveError("The archive is already finished: " + fileName_);
  CheckName(name);
  // Checked before anything is written, so an oversized source leaves the file unchanged.
  if (source.Size() > kMaxOffset) throw EArchiveError("The file is larger than 4 GiB: " + name);
  TArchiveEntry entry;
  entry.Name = name;
  entry.Path = StoredPath(path);
  entry.Size = static_cast<std::uint32_t>(source.Size());
  // Put keeps offset_ at or below kMaxOffset, so this cast loses nothing.
  entry.Offset = static_cast<std::uint32_t>(offset_);
  entry.Stored = level_ == TFileCompressionLevel::fcNone;
  entry.Level = static_cast<std::uint8_t>(level_);
  // The position before the entry's data, used to measure its StoredLength.
  const std::uint64_t start = offset_;
  if (entry.Stored)
    WriteStored(source, entry);
  else
    WriteCompressed(source, entry);
  entry.StoredLength = static_cast<std::uint32_t>(offset_ - start);
  // The entry joins the directory only when all its data was written without an exception.
  entries_.push_back(std::move(entry));
}

void TZLBArchiveWriter::WriteStored(TByteSource& source, TArchiveEntry& entry) {
  TSourceReader reader(source, 0, source.Size());
  // The loop stops at the first empty Peek, and the entry's CRC covers the uncompressed bytes.
  for (auto [data, length] = reader.Peek(); length > 0; std::tie(data, length) = reader.Peek()) {
    entry.CRC = UpdateCRC32(entry.CRC, data, length);
    Put(data, length);
    reader.Consume(length);
  }
}

void TZLBArchiveWriter::WriteCompressed(TByteSource& source, TArchiveEntry& entry) {
  TDeflater deflater(ZlibLevel(level_));
  TSourceReader reader(source, 0, source.Size());
  auto put = [this](const char* data, std::size_t length) { Put(data, length); };
  // The loop has no condition: the final empty Peek is fed with last set, which makes the deflater
  // finish its stream before the break.
  for (auto [data, length] = reader.Peek();; std::tie(data, length) = reader.Peek()) {
    entry.CRC = UpdateCRC32(entry.CRC, data, length);
    reader.Consume(length);
    deflater.Feed(data, length, length == 0, put);
    if (length == 0) break;
  }
}

void TZLBArchiveWriter::Put(const void* data, std::size_t length) {
  // The check comes before the write, so an overflowing piece writes nothing. offset_ is 64-bit,
  // so the sum cannot wrap; 4294967000 + 400 throws.
  if (offset_ + length > kMaxOffset) throw EArchiveError("The archive is larger than 4 GiB: " + fileName_);
  sink_.Write(data, length);
  crc_ = UpdateCRC32(crc_, data, length);
  offset_ += length;
}

void TZLBArchiveWriter::Finish() {
  // A second call does nothing.
  if (finished_) return;
  std::string directory;
  directory.reserve(entries_.size() * TArchiveEntry::kSize);
  for (const auto& entry : entries_) {
    const auto bytes = entry.Encode();
    directory.append(bytes.data(), bytes.size());
  }

  TArchiveFooter footer;
  footer.Count = static_cast<std::int32_t>(entries_.size());
  // The directory starts right after the last entry's data.
  footer.DirectoryOffset = static_cast<std::uint32_t>(offset_);
  // An empty archive is the footer alone.
  footer.DirectoryCompressed = level_ != TFileCompressionLevel::fcNone && !entries_.empty();
  if (footer.DirectoryCompressed) {
    TDeflater deflater(ZlibLevel(level_));
    deflater.Feed(directory.data(), directory.size(), true,
                  [this](const char* data, std::size_t length) { Put(data, length); });
  } else {
    Put(directory.data(), directory.size());
  }
  // The compressed length when the directory was deflated.
  footer.DirectoryLength = static_cast<std::uint32_t>(offset_ - footer.DirectoryOffset);
  footer.CRC = crc_;
  const auto bytes = footer.Encode();
  // Written directly instead of through Put, so the footer is neither part of crc_ nor counted in
  // offset_.
  sink_.Write(bytes.data(), bytes.size());
  sink_.Close();
  finished_ = true;
}

}  // namespace hk
