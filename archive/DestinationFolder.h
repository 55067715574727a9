#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ByteSource.h"
#include "FileSink.h"

namespace hk {

// The folders one extraction writes into. The destination is taken as the caller gives it
// (the caller chose it); every folder below it is created or entered one component at a time
// without following symbolic links, and files are made without following them either, so that
// nothing an archive names can lead a write outside the destination.
class TDestinationFolder {
 public:
  // Removes doubled "/" and one trailing "/". The destination is created, with its missing
  // parents, when the first folder is entered.
  explicit TDestinationFolder(const std::string& destination);
  ~TDestinationFolder();
  TDestinationFolder(const TDestinationFolder&) = delete;
  TDestinationFolder& operator=(const TDestinationFolder&) = delete;

  // Makes the folder below the destination at relative (components separated by "/", none
  // of them "..") the current one, creating what is missing, the destination included.
  // Throws EArchiveError "Unable to create destination path".
  void Enter(const std::string& relative);

  // The current folder as text, without a trailing "/".
  const std::string& Text() const { return text_; }
  // A new file in the current folder; nothing when an entry of that name exists already.
  // Throws std::system_error.
  std::optional<TFileSink> CreateNew(const std::string& name, std::uint64_t sizeHint);
  // A new file in place of the entry of that name (a file, or a symbolic link that is removed
  // as a link). Throws std::system_error.
  TFileSink Replace(const std::string& name, std::uint64_t sizeHint);
  // A file of the current folder opened for reading, not through a symbolic link.
  std::unique_ptr<TFileByteSource> OpenForReading(const std::string& name) const;

 private:
  std::string root_;
  int rootFd_ = -1;
  std::optional<std::string> relative_;
  int fd_ = -1;
  std::string text_;
};

// folder + "/" + name, without doubling the root "/"; the name alone when folder is empty.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace hk
