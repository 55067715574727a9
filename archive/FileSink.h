#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ByteSource.h"

namespace hk {

// A file being written, through a buffer of its own so that small pieces cost no system call
// each. Close() writes what is left and reports errors; the destructor closes quietly.
class TFileSink {
 public:
  // Creates a new file named name in the folder open as folderFd, never following a symbolic
  // link; nothing when an entry of that name exists. sizeHint, the expected length, keeps the
  // buffer of a small file small. Throws std::system_error.
  static std::optional<TFileSink> CreateIn(int folderFd, const std::string& name, const std::string& shownName,
                            std::uint64_t sizeHint);
  // Creates or truncates the file at path. Throws std::system_error.
  static TFileSink Create(const std::string& path);

  TFileSink(TFileSink&& other) noexcept;
  TFileSink& operator=(TFileSink&&) = delete;
  ~TFileSink();

  void Write(const void* data, std::size_t length);
  // Writes length bytes of source from offset (fewer when the source ends first).
  void WriteFrom(TByteSource& source, std::uint64_t offset, std::uint64_t length);
  void Close();
  std::uint64_t Written() const { return written_; }

 private:
  TFileSink(int fd, std::string shownName, std::size_t bufferSize);
  void Flush();
  void WriteAll(const char* bytes, std::size_t length);

  static constexpr std::size_t kBufferSize = 256 * 1024;
  int fd_ = -1;
  std::string shownName_;
  std::size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace hk
