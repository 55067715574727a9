#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hk {

// The package store of a finished browser: its project, packed as an archive, carried in the
// ELF section MOXTRESOR of its own executable file.
inline constexpr std::string_view kPackageSection = "MOXTRESOR";

// True when the executable file carries the package section with bytes in the file.
bool HasPackage(const std::string& executable);
// Writes exactly the package's bytes to target, creating or replacing it; writes nothing when
// the section is empty. Throws std::system_error when the file cannot be read and
// std::runtime_error when it carries no package.
void SavePackageResource(const std::string& executable, const std::string& target);

// Sets WorkFolder to the first of TempFolder() + "MWTemp1", "MWTemp2", ... that this call
// could create (mode 0700); an existing path of that name, a symbolic link too, is skipped.
// Throws std::system_error when a folder cannot be created for another reason.
void MakeWorkFolder();

// Unpacks the saved package file into its own folder: its entries flat, "gfx.x" (required)
// into "Graphics/", "snd.x" into "Sounds/", "Additional.x" and the archives inside it into
// folders of their own. The inner archives are deleted; the package file stays.
void UnpackPackage(const std::string& packageFile);
// Unpacks an ".x" archive into the folder beside it named like it without the extension,
// then every ".x" archive found there in turn, and deletes the archive.
void UnpackNested(const std::string& archiveFile);

// Deletes the folder and everything below it. Symbolic links are removed as links, never
// followed; read-only files and folders are made writable first. Nothing happens when the
// folder does not exist. Throws std::runtime_error "Aborted deleting Directory: <folder>file:
// <entry>" naming the folder given and its entry that could not be removed.
void DeleteFolder(const std::string& folder);

// Decides BaseFolder at start: with a package in the executable, a working folder is made and
// the package unpacked there, and BaseFolder is that folder; otherwise it is programFolder.
// executable is the file to read the package from (the running program's own file).
void PrepareBaseFolder(const std::string& executable, const std::string& programFolder);

// The folder of the running program, ending with "/".
std::string ExecutableFolder();

// "/REGSERVER" or "-unregserver" and the like among the arguments: the program ends at once.
bool EndsAtOnce(const std::vector<std::string>& arguments);
// "/AUTOMATION", "-Embedding" and the like: switches of the automation layer, ignored here.
bool IsAutomationSwitch(std::string_view argument);

// The clean-up at the end of the program, also when start-up failed part-way: deletes the
// working folder when there is one and clears WorkFolder and BaseFolder.
class TStartUpCleanUp {
 public:
  TStartUpCleanUp() = default;
  ~TStartUpCleanUp();
  TStartUpCleanUp(const TStartUpCleanUp&) = delete;
  TStartUpCleanUp& operator=(const TStartUpCleanUp&) = delete;
};

}  // namespace hk
