/*
 * Prepares the folder a run works from. When the executable carries a package section,
 * PrepareBaseFolder saves it into a new temp work folder, unpacks it and its nested archives
 * there, and makes that folder the base; otherwise the program folder is the base.
 * TStartUpCleanUp's destructor deletes the work folder through DeleteFolder, which walks the tree
 * by folder descriptors without following symbolic links. EndsAtOnce and IsAutomationSwitch match
 * switches that start with "/" or "-".
 */
#include "StartUp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "ElfSection.h"
#include "KUtilities.h"
#include "ProjectFiles.h"
#include "TZLBArchive.h"
#include "TextCase.h"

namespace hk {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // The trailing "/" is kept: "/a/b.x" gives "/a/", and a bare name gives "./".
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The file name in folder, found as written or else without regard to case.
std::string FileInFolder(const std::string& folder, const std::string& name) {
  // A missing file still yields the name as written, so the later open reports that path.
  return FindPathIgnoringCase(folder + name).value_or(folder + name);
}

void ExtractArchive(const std::string& archiveFile, const std::string& destination) {
  TZLBArchive archive;
  archive.OpenArchive(archiveFile);
  archive.ExtractAll(destination);
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) throw std::system_error(errno, std::generic_category(), path);
}

// Adds the owner's permissions a folder or file needs to be emptied and removed, without
// following a symbolic link.
void MakeWritable(int folderFd, const char* name, const struct stat& st) {
  // A folder needs owner read, write and search so its entries can be listed and unlinked; a file
  // only needs owner write.
  const mode_t needed = S_ISDIR(st.st_mode) ? S_IRWXU : S_IWUSR;
  if ((st.st_mode & needed) != needed)
    ::fchmodat(folderFd, name, (st.st_mode | needed) & 07777, AT_SYMLINK_NOFOLLOW);
}

std::vector<std::string> EntriesOf(int folderFd) {
  std::vector<std::string> names;
  // closedir closes the descriptor that fdopendir took, so a duplicate is passed to keep folderFd
  // open for the caller.
  DIR* dir = ::fdopendir(::dup(folderFd));
  if (!dir) throw std::system_error(errno, std::generic_category(), "cannot read folder");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Removes the folder name inside parentFd with everything below it. An error names shown
// (the folder as the caller knows it) and the entry being handled.
void DeleteFolderAt(int parentFd, const std::string& name, const std::string& shown) {
  // Names the child being handled for the error message; it is cleared before the folder itself is
  // removed.
  std::string entry;
  try {
    struct stat st;
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      throw std::system_error(errno, std::generic_category());
    MakeWritable(parentFd, name.c_str(), st);
    // O_NOFOLLOW refuses a symbolic link standing in the folder's place, so the walk never leaves
    // the tree.
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category());
    struct FdCloser {
      int fd;
      ~FdCloser() { ::close(fd); }
    } closer{fd};

    // The entries are listed in full before any are removed, so the folder is not changed while it
    // is being read.
    for (const auto& child : EntriesOf(fd)) {
      entry = child;
      if (::fstatat(fd, child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::system_error(errno, std::generic_category());
      // With AT_SYMLINK_NOFOLLOW a link to a folder is not S_ISDIR, so it is unlinked like a file
      // and not followed.
      if (S_ISDIR(st.st_mode)) {
        DeleteFolderAt(fd, child, shown + "/" + child);
      } else {
        // Only regular files get the write bit; other entries are unlinked as they are.
        if (S_ISREG(st.st_mode)) MakeWritable(fd, child.c_str(), st);
        if (::unlinkat(fd, child.c_str(), 0) != 0) throw std::system_error(errno, std::generic_category());
      }
    }
    entry.clear();
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (const std::exception&) {
    // Every failure is rethrown as one runtime_error. A failure in a subfolder is caught again at
    // each level above, so the outermost call's shown and entry end up in the message.
    throw std::runtime_error("Aborted deleting Directory: " + shown + "file: " + entry);
  }
}

bool IsSwitch(std::string_view argument, std::initializer_list<std::string_view> names) {
  // Example: "-regserver" and "/RegServer" both match "REGSERVER", but "regserver" without a
  // prefix does not.
  if (argument.empty() || (argument[0] != '/' && argument[0] != '-')) return false;
  argument.remove_prefix(1);
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return SameTextIgnoringCase(argument, name); });
}

// The package section of the executable; nothing when there is none or the file cannot be
// read as an ELF file.
std::optional<TElfSection> PackageSection(const std::string& executable) {
  try {
    // Read and format errors are swallowed here, so an unreadable executable runs as if it had no
    // package.
    return FindElfSection(executable, kPackageSection);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Writes the package's bytes to target; nothing when the section is empty.
void SavePackage(const std::string& executable, const TElfSection& package, const std::string& target) {
  // A zero-size section writes no target file.
  if (package.Size > 0) CopyElfSection(executable, package, target);
}

}  // namespace

bool HasPackage(const std::string& executable) { return PackageSection(executable).has_value(); }

void SavePackageResource(const std::string& executable, const std::string& target) {
  // Unlike PackageSection, this lets errors from reading the executable reach the caller.
  const auto section = FindElfSection(executable, kPackageSection);
  if (!section) throw std::runtime_error("The section MOXTRESOR cannot be found in " + executable);
  SavePackage(executable, *section, target);
}

void MakeWorkFolder() {
  const std::string temp = TempFolder();
  // Tries MWTemp1, MWTemp2 and so on until mkdir creates one, with mode 0700. Only EEXIST moves on
  // to the next number; any other error ends the search with an exception.
  for (unsigned long n = 1;; ++n) {
    const std::string candidate = temp + "MWTemp" + std::to_string(n);
    // mkdir fails on an existing name, so a folder that is already there is never reused.
    if (::mkdir(candidate.c_str(), 0700) == 0) {
      SetWorkFolder(candidate);
      return;
    }
    if (errno != EEXIST) throw std::system_error(errno, std::generic_category(), candidate);
  }
}

void UnpackPackage(const std::string& packageFile) {
  const std::string folder = FolderOf(packageFile);
  // The package unpacks beside itself, into its own folder.
  ExtractArchive(packageFile, folder);

  // Unlike snd.x and Additional.x, the existence of gfx.x is not checked before it is extracted.
  const std::string graphics = FileInFolder(folder, "gfx.x");
  ExtractArchive(graphics, folder + "Graphics/");
  // Each archive is removed once extracted, so only the unpacked files remain.
  RemoveFile(graphics);

  const std::string sounds = FileInFolder(folder, "snd.x");
  if (fs::exists(sounds)) {
    ExtractArchive(sounds, folder + "Sounds/");
    RemoveFile(sounds);
  }
  const std::string additional = FileInFolder(folder, "Additional.x");
  if (fs::exists(additional)) UnpackNested(additional);
}

void UnpackNested(const std::string& archiveFile) {
  const fs::path archivePath(archiveFile);
  // The archive unpacks into a folder named after it without its extension: "/w/Additional.x" goes
  // to "/w/Additional".
  const std::string folder = (archivePath.parent_path() / archivePath.stem()).string();
  fs::create_directories(folder);
  ExtractArchive(archiveFile, folder);

  std::vector<std::string> inner;
  // Only the new folder's top level is scanned. Regular files, not links, whose extension folds to
  // ".x" are unpacked in turn, each into its own folder.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && !entry.is_symlink() &&
        FoldCase(entry.path().extension().string()) == ".x")
      inner.push_back(entry.path().string());
  }
  // Sorting gives a fixed unpack order whatever the folder order is.
  std::sort(inner.begin(), inner.end());
  for (const auto& file : inner) UnpackNested(file);
  // The outer archive is removed only after all of its nested archives are done.
  RemoveFile(archiveFile);
}

void DeleteFolder(const std::string& folder) {
  struct stat st;
  // An empty name or a missing path leaves nothing to delete.
  if (folder.empty() || ::lstat(folder.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    // A symbolic link (or anything else) standing where the folder was is removed itself.
    if (::unlink(folder.c_str()) != 0)
      throw std::runtime_error("Aborted deleting Directory: " + folder + "file: ");
    return;
  }
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  // Example: "/tmp/MWTemp3/" gives parent "/tmp" and name "MWTemp3", "x" gives parent ".", and
  // "/x" gives parent "/".
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) throw std::runtime_error("Aborted deleting Directory: " + folder + "file: ");
  try {
    // The parent descriptor is closed on both the normal and the failing path.
    DeleteFolderAt(parentFd, name, folder);
  } catch (...) {
    ::close(parentFd);
    throw;
  }
  ::close(parentFd);
}

void PrepareBaseFolder(const std::string& executable, const std::string& programFolder) {
  // The section table is read once: the section found is the one saved.
  if (const auto section = PackageSection(executable)) {
    // Only a packaged executable gets a work folder, so WorkFolder stays empty otherwise.
    MakeWorkFolder();
    const std::string package = WorkFolder() + "/Data.Mox";
    SavePackage(executable, *section, package);
    UnpackPackage(package);
    // BaseFolder must end with "/", and WorkFolder has none.
    SetBaseFolder(WorkFolder() + "/");
  } else {
    // programFolder is used as given, so the caller supplies the trailing "/", as ExecutableFolder
    // does.
    SetBaseFolder(programFolder);
  }
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the current folder is used.
  if (ec) return "./";
  return self.parent_path().string() + "/";
}

bool EndsAtOnce(const std::vector<std::string>& arguments) {
  // One registration switch anywhere among the arguments is enough.
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& a) { return IsSwitch(a, {"REGSERVER", "UNREGSERVER"}); });
}

bool IsAutomationSwitch(std::string_view argument) {
  return IsSwitch(argument, {"AUTOMATION", "EMBEDDING"});
}

TStartUpCleanUp::~TStartUpCleanUp() {
  try {
    struct stat st;
    // The work folder is deleted only while it still exists as a real folder.
    if (!WorkFolder().empty() && ::lstat(WorkFolder().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      DeleteFolder(WorkFolder());
  } catch (const std::exception& error) {
    // The destructor must not throw, so a failed deletion is only printed to stderr.
    std::fprintf(stderr, "%s\n", error.what());
  }
  // Both folders are cleared even after a failed deletion.
  SetWorkFolder("");
  SetBaseFolder("");
}

}  // namespace hk
