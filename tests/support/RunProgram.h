#pragma once

#include <string>
#include <vector>

namespace hk::test {

struct ProgramResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;  // what it wrote to standard output
  std::string err;  // and to standard error
};

// Runs a program (no shell) with the test's environment plus extraEnvironment ("NAME=value"
// entries override) and waits for it to end.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

// A file of the build tree: $HK_BINARY_DIR/relative.
std::string BuiltFile(const std::string& relative);

}  // namespace hk::test
