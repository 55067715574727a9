/*
 * Creates and opens files inside an extraction folder through directory descriptors. The root is
 * made and opened once. Enter walks a relative folder one component at a time from the root,
 * keeping the innermost descriptor and its shown path for the file calls. Each component is opened
 * with O_NOFOLLOW, so a symbolic link in the chain ends the walk with an error. CreateNew, Replace
 * and OpenForReading act relative to the folder last entered.
 */
#include "DestinationFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ArchiveFormat.h"

namespace hk {
namespace {

constexpr const char* kUnableToCreate = "Unable to create destination path";

int OpenFolder(int at, const char* name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Collapses doubled "/" and removes one trailing "/" (the root "/" stays).
std::string NormaliseFolder(std::string folder) {
  // The search restarts at the same place after each erase, so "a///b/" becomes "a/b/" here and
  // "a/b" after the next line.
  for (auto at = folder.find("//"); at != std::string::npos; at = folder.find("//", at))
    folder.erase(at, 1);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // Folder "/" and name "x" give "/x", not "//x".
  return folder == "/" ? folder + name : folder + "/" + name;
}

TDestinationFolder::TDestinationFolder(const std::string& destination)
    : root_(NormaliseFolder(destination.empty() ? std::string(".") : destination)) {}

TDestinationFolder::~TDestinationFolder() {
  if (fd_ >= 0 && fd_ != rootFd_) ::close(fd_);
  if (rootFd_ >= 0) ::close(rootFd_);
}

void TDestinationFolder::Enter(const std::string& relative) {
  // Entering the folder already entered keeps its descriptor and does nothing else.
  if (relative_ == relative) return;
  if (fd_ >= 0 && fd_ != rootFd_) ::close(fd_);
  fd_ = -1;
  // Cleared first so that a failed walk leaves no folder entered; the next Enter with the same
  // path walks again.
  relative_.reset();
  if (rootFd_ < 0) {
    std::error_code ec;
    // Errors here are ignored; the open right after decides, raising when the root still cannot be
    // opened as a folder.
    std::filesystem::create_directories(root_, ec);
    rootFd_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd_ < 0) throw EArchiveError(kUnableToCreate);
  }

  int current = rootFd_;
  std::string text = root_;
  std::size_t pos = 0;
  while (pos < relative.size()) {
    std::size_t slash = relative.find('/', pos);
    if (slash == std::string::npos) slash = relative.size();
    const std::string part = relative.substr(pos, slash - pos);
    pos = slash + 1;
    // Empty and "." components are skipped, so "a//b/" and "./a/b" reach the same folder as "a/b".
    if (part.empty() || part == ".") continue;
    // An existing entry of that name also counts here, whether folder or not; OpenFolder then
    // fails for anything but a real folder.
    const bool made = ::mkdirat(current, part.c_str(), 0777) == 0 || errno == EEXIST;
    const int next = made ? OpenFolder(current, part.c_str()) : -1;
    // Each intermediate descriptor is closed once the next one is open; the root descriptor stays
    // open for later calls.
    if (current != rootFd_) ::close(current);
    if (next < 0) throw EArchiveError(kUnableToCreate);  // also a symbolic link in the way
    current = next;
    text = JoinPath(text, part);
  }
  fd_ = current;
  relative_ = relative;
  text_ = text;
}

std::optional<TFileSink> TDestinationFolder::CreateNew(const std::string& name, std::uint64_t sizeHint) {
  return TFileSink::CreateIn(fd_, name, JoinPath(text_, name), sizeHint);
}

TFileSink TDestinationFolder::Replace(const std::string& name, std::uint64_t sizeHint) {
  struct stat st;
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
    ::unlinkat(fd_, name.c_str(), 0);
  if (auto sink = CreateNew(name, sizeHint)) return std::move(*sink);
  throw std::system_error(EEXIST, std::generic_category(), "Cannot create file " + JoinPath(text_, name));
}

std::unique_ptr<TFileByteSource> TDestinationFolder::OpenForReading(const std::string& name) const {
  // O_NOFOLLOW refuses a symbolic link at the name. A failed open gives -1, which the
  // TFileByteSource constructor turns into a system_error naming the file.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return std::make_unique<TFileByteSource>(fd, JoinPath(text_, name));
}

}  // namespace hk
