/*
 * Tests start-up and shut-down of a packaged program. It unpacks a nested archive package into the
 * working folder and finds and extracts the package section of an executable. It deletes folders
 * without following links and despite read-only entries, and checks the clean-up object that
 * resets the work and base folders. It also checks recognition of registration and automation
 * switches. Archives are built with TZLBArchiveWriter, and packages are embedded with
 * AddElfSection.
 */
#include "StartUp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ElfSection.h"
#include "ErrorOf.h"
#include "KUtilities.h"
#include "TZLBArchiveWriter.h"
#include "TempFolder.h"

namespace hk {
namespace {

using test::ErrorOf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
namespace fs = std::filesystem;

// Writes an archive of (name, bytes) pairs.
void Pack(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  // Each entry is added from memory under its name, and Finish completes the archive.
  TZLBArchiveWriter writer(file);
  for (const auto& [name, bytes] : entries) writer.AddBytes(bytes, name);
  writer.Finish();
}

// Every file and folder below folder, relative, in order.
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> paths;
  // Walks the folder recursively and stores each path relative to it. The result is sorted, so the
  // order does not depend on the file system.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    paths.push_back(fs::relative(entry.path(), folder).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(StartUpTest, UnpackPackageLaysOutTheWorkingFolder) {
  TempFolder tmp;
  // Deep.x is nested in Extra.x, which is nested in Additional.x, giving three levels.
  Pack(tmp / "Deep.x", {{"deep.txt", "deepest"}});
  Pack(tmp / "Extra.x", {{"Deep.x", ReadFile(tmp / "Deep.x")}, {"extra.txt", "extra"}});
  Pack(tmp / "Additional.x", {{"Extra.x", ReadFile(tmp / "Extra.x")}, {"page.htm", "<p>"}});
  Pack(tmp / "gfx.x", {{"skin.bmp", "BM"}});
  Pack(tmp / "snd.x", {{"click.wav", "RIFF"}});
  fs::create_directory(tmp / "work");
  Pack(tmp / "work/Data.Mox", {{"Config.MOX", "project"}, {"gfx.x", ReadFile(tmp / "gfx.x")},
                               {"snd.x", ReadFile(tmp / "snd.x")},
                               {"Additional.x", ReadFile(tmp / "Additional.x")}});

  // In the expected tree, gfx.x becomes Graphics and snd.x becomes Sounds. Each nested archive
  // becomes a folder named without ".x". No inner .x file remains, while Data.Mox itself stays.
  UnpackPackage(tmp / "work/Data.Mox");
  EXPECT_EQ(Tree(tmp / "work"),
            (std::vector<std::string>{"Additional", "Additional/Extra", "Additional/Extra/Deep",
                                      "Additional/Extra/Deep/deep.txt", "Additional/Extra/extra.txt",
                                      "Additional/page.htm", "Config.MOX", "Data.Mox", "Graphics",
                                      "Graphics/skin.bmp", "Sounds", "Sounds/click.wav"}));
  EXPECT_EQ(ReadFile(tmp / "work/Additional/Extra/Deep/deep.txt"), "deepest");
  EXPECT_EQ(ReadFile(tmp / "work/Graphics/skin.bmp"), "BM");
}

TEST(StartUpTest, SoundsAndAdditionalFilesAreOptionalButGraphicsAreNot) {
  TempFolder tmp;
  Pack(tmp / "gfx.x", {{"skin.bmp", "BM"}});
  fs::create_directories(tmp / "a");
  Pack(tmp / "a/Data.Mox", {{"Config.MOX", "project"}, {"gfx.x", ReadFile(tmp / "gfx.x")}});
  UnpackPackage(tmp / "a/Data.Mox");
  // Without snd.x and Additional.x, only Graphics is laid out.
  EXPECT_EQ(Tree(tmp / "a"), (std::vector<std::string>{"Config.MOX", "Data.Mox", "Graphics", "Graphics/skin.bmp"}));

  fs::create_directories(tmp / "b");
  Pack(tmp / "b/Data.Mox", {{"Config.MOX", "project"}});
  // Without gfx.x, unpacking fails with "Archive file not found".
  EXPECT_EQ(ErrorOf([&] { UnpackPackage(tmp / "b/Data.Mox"); }), "Archive file not found");
}

TEST(StartUpTest, PackageSectionOfAnExecutable) {
  TempFolder tmp;
  // "plain" is a real executable without the section, "text" is not an executable, and "missing"
  // does not exist; none of them has a package.
  fs::copy_file("/bin/true", tmp / "plain");
  WriteFile(tmp / "text", "not a program");
  WriteFile(tmp / "package", "package bytes");
  AddElfSection(tmp / "plain", "MOXTRESOR", tmp / "package", tmp / "packaged");

  EXPECT_TRUE(HasPackage(tmp / "packaged"));
  for (const char* name : {"plain", "text", "missing"}) EXPECT_FALSE(HasPackage(tmp / name)) << name;

  WriteFile(tmp / "Data.Mox", "an older and longer package");
  // The longer Data.Mox already there is replaced and ends up holding exactly the package bytes.
  SavePackageResource(tmp / "packaged", tmp / "Data.Mox");
  EXPECT_EQ(ReadFile(tmp / "Data.Mox"), "package bytes");
  // A file without the section throws runtime_error and a missing file throws system_error.
  // Neither leaves a target file behind.
  EXPECT_THROW(SavePackageResource(tmp / "plain", tmp / "other"), std::runtime_error);
  EXPECT_THROW(SavePackageResource(tmp / "missing", tmp / "other"), std::system_error);
  EXPECT_FALSE(fs::exists(tmp / "other"));
}

TEST(StartUpTest, DeleteFolderRemovesLinksAsLinks) {
  TempFolder tmp;
  fs::create_directories(tmp / "outside/keep");
  WriteFile(tmp / "outside/file.txt", "keep");
  fs::create_directories(tmp / "doomed/sub");
  WriteFile(tmp / "doomed/sub/a.txt", "a");
  fs::create_directory_symlink(tmp / "outside", tmp / "doomed/sub/linkdir");
  fs::create_symlink(tmp / "outside/file.txt", tmp / "doomed/linkfile");
  fs::create_symlink(tmp / "nowhere", tmp / "doomed/dangling");

  // Links inside the folder go as links: the targets of the folder link and the file link survive,
  // and the dangling link does not stop the deletion. A trailing slash on the name is accepted.
  DeleteFolder(tmp / "doomed/");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "doomed")));
  EXPECT_EQ(Tree(tmp / "outside"), (std::vector<std::string>{"file.txt", "keep"}));

  DeleteFolder(tmp / "never-was");  // nothing happens
  fs::create_directory_symlink(tmp / "outside", tmp / "alias");
  // A top folder that is itself a link is removed as the link, and its target's contents stay.
  DeleteFolder(tmp / "alias");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "alias")));
  EXPECT_EQ(Tree(tmp / "outside"), (std::vector<std::string>{"file.txt", "keep"}));
}

// Runs f as the unprivileged user "nobody" when the test runs as root, for whom permissions
// would not matter; returns the message of the exception f raised, "" when none.
std::string AsUnprivileged(const std::string& tree, const std::function<void()>& f) {
  // Without root, f runs in this process. As root, the tree goes to uid and gid 65534, except
  // entries named "root-owned", which that user then cannot remove. lchown changes links
  // themselves rather than their targets.
  if (::geteuid() != 0) return ErrorOf(f);
  for (const auto& entry : fs::recursive_directory_iterator(tree))
    if (entry.path().filename() != "root-owned" && ::lchown(entry.path().c_str(), 65534, 65534) != 0) return "chown";
  if (::lchown(tree.c_str(), 65534, 65534) != 0) return "chown";
  int fds[2];
  if (::pipe(fds) != 0) return "pipe";
  // The child drops to 65534 and runs f, then sends the message through the pipe, because its
  // memory is lost when it exits. The message "setuid" means dropping the privileges failed, and
  // _exit skips destructors and atexit handlers in the child.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string message = "setuid";
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) message = ErrorOf(f);
    (void)!::write(fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  // Reads until the child's end of the pipe closes at its exit, then reaps the child.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return message;
}

TEST(StartUpTest, ReadOnlyFilesAndFoldersDoNotStopTheDeletion) {
  TempFolder tmp;
  const std::string top = tmp / "MWTemp1";
  fs::create_directories(top + "/locked");
  WriteFile(top + "/readonly.txt", "r");
  WriteFile(top + "/locked/inner.txt", "i");
  // readonly.txt cannot be written, inner.txt has no permissions, and "locked" is not writable, so
  // its entry cannot be removed until that is changed. The chown of tmp lets the unprivileged user
  // remove MWTemp1 from its parent.
  fs::permissions(top + "/readonly.txt", fs::perms::owner_read);
  fs::permissions(top + "/locked/inner.txt", fs::perms::none);
  fs::permissions(top + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
  ::chown(tmp.path().c_str(), 65534, 65534);

  // No exception is expected, and the whole folder must be gone.
  EXPECT_EQ(AsUnprivileged(top, [&] { DeleteFolder(top); }), "");
  EXPECT_FALSE(fs::exists(top));
}

TEST(StartUpTest, FailedDeletionNamesTheTopFolderAndItsEntry) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a file the owner cannot remove";
  TempFolder tmp;
  const std::string top = tmp / "MWTemp1";
  fs::create_directories(top + "/sub/root-owned");
  WriteFile(top + "/sub/root-owned/file", "x");
  ::chown(tmp.path().c_str(), 65534, 65534);

  // The root-owned folder cannot be removed, so the deletion aborts. The message names the top
  // folder and "sub", the entry directly below the top that holds the failure, not the deepest
  // one.
  EXPECT_EQ(AsUnprivileged(top, [&] { DeleteFolder(top); }),
            "Aborted deleting Directory: " + top + "file: sub");
}

TEST(StartUpTest, CleanUpDeletesTheWorkingFolderOnlyWhenThereIsOne) {
  TempFolder tmp;
  fs::create_directories(tmp / "MWTemp7/Graphics");
  WriteFile(tmp / "MWTemp7/Graphics/skin.bmp", "BM");
  fs::permissions(tmp / "MWTemp7/Graphics/skin.bmp", fs::perms::owner_read);
  WriteFile(tmp / "Config.MOX", "plain files");
  {
    // When it goes out of scope, it deletes the work folder, read-only skin included, and clears
    // the work and base folders.
    TStartUpCleanUp cleanUp;
    SetWorkFolder(tmp / "MWTemp7");
    SetBaseFolder(tmp / "MWTemp7/");
  }
  EXPECT_FALSE(fs::exists(tmp / "MWTemp7"));
  EXPECT_EQ(WorkFolder(), "");
  EXPECT_EQ(BaseFolder(), "");
  {
    // Only a base folder is set: it is cleared, but nothing is deleted, so Config.MOX remains.
    TStartUpCleanUp cleanUp;
    SetBaseFolder(tmp.path() + "/");
  }
  EXPECT_EQ(BaseFolder(), "");
  EXPECT_EQ(Tree(tmp.path()), std::vector<std::string>{"Config.MOX"});
}

TEST(StartUpTest, AutomationSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    bool endsAtOnce;
  };
  // Registration switches end at once wherever they appear, in any case, with a '/' or '-' prefix.
  // A bare word, extra letters, /Automation and plain file names do not.
  const Case cases[] = {
      {{"/REGSERVER"}, true},     {{"-unregserver"}, true}, {{"page.htm", "/RegServer"}, true},
      {{"REGSERVER"}, false},     {{"/REGSERVERX"}, false}, {{"/Automation"}, false},
      {{"page.htm"}, false},      {{}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EndsAtOnce(c.arguments), c.endsAtOnce) << (c.arguments.empty() ? "" : c.arguments.back());
  // /Automation and -Embedding count in any case with either prefix; a missing prefix or a
  // shortened word does not.
  for (const char* a : {"/AUTOMATION", "-embedding", "/Embedding"}) EXPECT_TRUE(IsAutomationSwitch(a)) << a;
  for (const char* a : {"AUTOMATION", "/REGSERVER", "-embed"}) EXPECT_FALSE(IsAutomationSwitch(a)) << a;
}

}  // namespace
}  // namespace hk
