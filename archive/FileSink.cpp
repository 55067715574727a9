/*
 * Writes a file through a heap buffer. Write gathers small pieces and passes large ones straight
 * to write(2), WriteAll retries interrupted writes, and Close or the destructor flush and close
 * the descriptor. CreateIn makes only new files relative to an open folder, while Create makes or
 * truncates one by path. Moving a sink hands its descriptor over.
 */
#include "FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace hk {

std::optional<TFileSink> TFileSink::CreateIn(int folderFd, const std::string& name, const std::string& shownName,
                              std::uint64_t sizeHint) {
  const int fd = ::openat(folderFd, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return std::nullopt;
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create file " + shownName);
  // The buffer fits the expected size: a hint of 100 bytes gets 4096, one of 1 MiB gets
  // kBufferSize.
  return TFileSink(fd, shownName, std::clamp<std::uint64_t>(sizeHint, 4096, kBufferSize));
}

TFileSink TFileSink::Create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create file " + path);
  return TFileSink(fd, path, kBufferSize);
}

TFileSink::TFileSink(int fd, std::string shownName, std::size_t bufferSize)
    : fd_(fd), shownName_(std::move(shownName)), bufferSize_(bufferSize),
      buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)) {}

TFileSink::TFileSink(TFileSink&& other) noexcept
    : fd_(other.fd_), shownName_(std::move(other.shownName_)), bufferSize_(other.bufferSize_),
      buffer_(std::move(other.buffer_)),
      used_(other.used_), written_(other.written_) {
  // The moved-from sink holds -1, so its destructor neither flushes nor closes.
  other.fd_ = -1;
}

TFileSink::~TFileSink() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
    // A sink dropped on an error path keeps what it could write; the error that dropped it
    // is the one that matters.
  }
  ::close(fd_);
}

void TFileSink::Write(const void* data, std::size_t length) {
  const auto* bytes = static_cast<const char*>(data);
  // Flushing first keeps the buffered bytes ahead of the new ones: with 4096 bytes of room, 4000
  // used and 200 more, the 4000 go out before the 200 are copied.
  if (used_ + length > bufferSize_) Flush();
  if (length >= bufferSize_) {
    WriteAll(bytes, length);  // large pieces go straight to the file
  } else {
    std::memcpy(buffer_.get() + used_, bytes, length);
    used_ += length;
  }
  written_ += length;
}

void TFileSink::WriteFrom(TByteSource& source, std::uint64_t offset, std::uint64_t length) {
  TSourceReader reader(source, offset, offset + length);
  // Copies whatever the reader exposes at a time until it runs dry, so a source shorter than
  // length just writes fewer bytes.
  for (auto [data, size] = reader.Peek(); size > 0; std::tie(data, size) = reader.Peek()) {
    Write(data, size);
    reader.Consume(size);
  }
}

void TFileSink::Flush() {
  WriteAll(buffer_.get(), used_);
  used_ = 0;
}

void TFileSink::WriteAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd_, bytes + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot write file " + shownName_);
    }
    // A partial write goes on from where it stopped.
    done += static_cast<std::size_t>(n);
  }
}

void TFileSink::Close() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  // fd_ is cleared before close so that a failing close is not followed by a second close in the
  // destructor.
  fd_ = -1;
  if (::close(fd) != 0)
    throw std::system_error(errno, std::generic_category(), "Cannot write file " + shownName_);
}

}  // namespace hk
