/*
 * Runs another program as a child process and collects its exit status and output. RunProgram
 * builds the child's environment from the test's own environment, with each extra entry replacing
 * the variable of the same name. It spawns the program straight from a path, with standard input
 * from /dev/null, and waits for it to end. It then reads both output files back from a temp folder
 * that is removed on return. BuiltFile makes a build-tree path absolute through HK_BINARY_DIR.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "TempFolder.h"

extern char** environ;

namespace hk::test {

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so an extra "PATH=..." replaces PATH but leaves a variable such as
    // PATH2 alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool overridden = false;
    for (const auto& extra : extraEnvironment) overridden |= extra.rfind(name, 0) == 0;
    if (!overridden) environment.push_back(entry);
  }
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());

  // posix_spawn wants mutable char* arrays ending in nullptr. The pointers point into the strings,
  // so those must live until the spawn; that is why the const arguments are copied first.
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
  };
  std::vector<std::string> args = arguments;
  auto argv = pointers(args);
  auto envp = pointers(environment);

  // Output goes through files, so that neither stream can fill a pipe and stall the program.
  TempFolder capture;
  const std::string outFile = capture / "out", errFile = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so arguments[0] must be a path to the program. It reports
  // failure through its return value, not through errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));

  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  ProgramResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

std::string BuiltFile(const std::string& relative) {
  const char* dir = std::getenv("HK_BINARY_DIR");
  if (!dir) throw std::runtime_error("HK_BINARY_DIR is not set");
  return std::string(dir) + "/" + relative;
}

}  // namespace hk::test
