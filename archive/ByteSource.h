#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hk {

// Random-access bytes for the archive reader, so that the same code reads an archive from a
// file on disk or from bytes in memory.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies up to length bytes from offset into buffer; fewer only at the end of the bytes.
  // Throws when the bytes cannot be read.
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) = 0;
};

// A file opened for reading; closed when the object goes. The constructor throws
// std::system_error when the file cannot be opened.
class TFileByteSource : public TByteSource {
 public:
  explicit TFileByteSource(const std::string& fileName);
  // Takes over a file descriptor open for reading.
  TFileByteSource(int fd, const std::string& shownName);
  ~TFileByteSource() override;
  TFileByteSource(const TFileByteSource&) = delete;
  TFileByteSource& operator=(const TFileByteSource&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Bytes held in memory, shared with whoever else holds them.
class TMemoryByteSource : public TByteSource {
 public:
  explicit TMemoryByteSource(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}

  std::uint64_t Size() const override { return bytes_->size(); }
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override;

 private:
  std::shared_ptr<const std::string> bytes_;
};

// Reads a byte source forward from a start offset up to a limit, through a buffer of its own,
// so that callers can take small pieces without a system call for each.
class TSourceReader {
 public:
  TSourceReader(TByteSource& source, std::uint64_t start, std::uint64_t limit);

  // The next buffered bytes (refilling when the buffer is empty); empty at the limit.
  std::pair<const char*, std::size_t> Peek();
  void Consume(std::size_t count) { begin_ += count; }
  // Copies up to length bytes, fewer only at the limit.
  std::size_t Read(char* out, std::size_t length);
  // Continues at offset; bytes already in the buffer are used again when it holds offset.
  void Seek(std::uint64_t offset);

 private:
  static constexpr std::size_t kBufferSize = 256 * 1024;
  TByteSource& source_;
  std::uint64_t next_;
  std::uint64_t limit_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace hk
