/*
 * Reads archive bytes either from a file through pread or from a shared string, and buffers
 * forward reads over either source. TSourceReader fills its 256 KiB buffer from ReadAt on demand
 * and lets callers peek at and consume pieces of it. When the source returns fewer bytes than
 * asked, the reader lowers its limit to where the bytes ended.
 */
#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace hk {

// O_NONBLOCK: a named pipe given as a file is read as empty instead of waiting for a writer.
TFileByteSource::TFileByteSource(const std::string& fileName)
    : TFileByteSource(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), fileName) {}

TFileByteSource::TFileByteSource(int fd, const std::string& shownName) : fd_(fd) {
  // errno is read right after the failed open, before anything else can change it.
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), shownName);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd_);
    throw std::system_error(error, std::generic_category(), shownName);
  }
  // The size is taken once, at open; later changes to the file do not show in Size.
  size_ = static_cast<std::uint64_t>(st.st_size);
}

TFileByteSource::~TFileByteSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < length) {
    // pread takes the offset on each call, so reads never depend on or move a shared file
    // position.
    const ssize_t got = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      // An interrupted read is retried at the same place.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "read");
    }
    // Zero means end of file: the loop stops and returns fewer bytes than asked.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t TMemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) {
  // An offset at or past the end gives 0 bytes, not an error.
  if (offset >= bytes_->size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(length, bytes_->size() - offset);
  std::memcpy(buffer, bytes_->data() + offset, count);
  return count;
}

TSourceReader::TSourceReader(TByteSource& source, std::uint64_t start, std::uint64_t limit)
    : source_(source), next_(start), limit_(std::min(limit, source.Size())),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

std::pair<const char*, std::size_t> TSourceReader::Peek() {
  // Refills only once the buffer is used up; otherwise the rest of the current buffer is returned,
  // however short.
  if (begin_ == end_ && next_ < limit_) {
    const std::size_t want = std::min<std::uint64_t>(kBufferSize, limit_ - next_);
    end_ = source_.ReadAt(next_, buffer_.get(), want);
    begin_ = 0;
    next_ += end_;
    // For example, asking for 1000 bytes and getting 600 sets the limit to where the bytes
    // stopped, so later Peeks return empty instead of reading again.
    if (end_ < want) limit_ = next_;  // the source ended early
  }
  return {buffer_.get() + begin_, end_ - begin_};
}

void TSourceReader::Seek(std::uint64_t offset) {
  // next_ - end_ is the source offset of buffer byte 0. A buffer holding offsets 100 to 199 has
  // next_ 200 and end_ 100, so seeking to 150 sets begin_ to 50.
  const std::uint64_t bufferStart = next_ - end_;
  if (offset >= bufferStart && offset <= next_) {
    begin_ = static_cast<std::size_t>(offset - bufferStart);
  } else {
    // Otherwise the buffer is dropped and the next Peek reads from offset.
    begin_ = end_ = 0;
    next_ = offset;
  }
}

std::size_t TSourceReader::Read(char* out, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const auto [data, available] = Peek();
    if (available == 0) break;
    const std::size_t take = std::min(available, length - done);
    std::memcpy(out + done, data, take);
    Consume(take);
    done += take;
  }
  return done;
}

}  // namespace hk
