#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hk {

// Project files were often written on systems whose paths use "\" and ignore case.
// "\" in a project file name means "/".
std::string NativePath(std::string_view projectPath);

// The path of an existing file or folder: the path itself when it exists, else the path found
// one component at a time without regard to case. Nothing when no such path exists.
std::optional<std::string> FindPathIgnoringCase(const std::string& path);

// A file named by the project: as written (a relative name counts from the current folder),
// else below BaseFolder; "\" means "/" and case is ignored where the exact name is missing.
std::optional<std::string> FindProjectFile(std::string_view name);

// The whole content of a file. Raises std::system_error, carrying the path, when the file
// cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

}  // namespace hk
