/*
 * Resolves file names written for case-insensitive, backslash-separated systems. NativePath turns
 * "\" into "/". FindPathIgnoringCase walks the path one component at a time, and where a component
 * is missing as written it takes a folder entry that matches it without regard to case.
 * FindProjectFile tries the name as written and then below BaseFolder. ReadWholeFile reads a found
 * file in binary.
 */
#include "ProjectFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "DestinationFolder.h"
#include "KUtilities.h"
#include "TextCase.h"

namespace hk {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  // lstat is used, so a dangling symbolic link still counts as existing.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case; the first in byte
// order when several do, so that the choice does not depend on the file system's order.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
  // An empty folder text means nothing is resolved yet in a relative path, so the current folder
  // is scanned.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir)) {
    if (SameTextIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (matches.empty()) return std::nullopt;
  // std::string compares bytewise, so the choice is deterministic.
  return *std::min_element(matches.begin(), matches.end());
}

[[noreturn]] void ThrowReadError(const std::string& path, int error) {
  throw std::system_error(error, std::generic_category(), path);
}

}  // namespace

std::string NativePath(std::string_view projectPath) {
  std::string path(projectPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<std::string> FindPathIgnoringCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Exists(path)) return path;

  // An absolute path starts from the root, and a relative one starts from "", which
  // FindEntryIgnoringCase reads as ".".
  std::string found = path.front() == '/' ? "/" : "";
  size_t pos = 0;
  // After the last component pos becomes size + 1, which ends the loop. For "a/" the empty part
  // after the slash is visited and then skipped.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    // "." and ".." are kept as written and never matched against folder entries.
    if (part == "." || part == "..") {
      found = JoinPath(found, part);
      continue;
    }
    std::string candidate = JoinPath(found, part);
    // Each component is tried as written first, and only on a miss is the folder scanned. If no
    // entry matches, the whole lookup fails.
    if (!Exists(candidate)) {
      const auto entry = FindEntryIgnoringCase(found, part);
      if (!entry) return std::nullopt;
      candidate = JoinPath(found, *entry);
    }
    found = std::move(candidate);
  }
  return found;
}

std::optional<std::string> FindProjectFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string native = NativePath(name);
  if (auto asWritten = FindPathIgnoringCase(native)) return asWritten;
  // An absolute name or an unset BaseFolder leaves nothing more to try. BaseFolder ends with "/",
  // so plain concatenation joins the two.
  if (native.front() == '/' || BaseFolder().empty()) return std::nullopt;
  return FindPathIgnoringCase(BaseFolder() + native);
}

std::string ReadWholeFile(const std::string& path) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
  if (!file) ThrowReadError(path, errno);
  std::string text;
  char chunk[64 * 1024];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, count);
  if (std::ferror(file.get())) ThrowReadError(path, errno);
  return text;
}

}  // namespace hk
