// Program entry of the browser runtime.
#include <gdk/gdk.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <string>
#include <vector>

#include "KUtilities.h"
#include "ProjectFiles.h"
#include "StartUp.h"

namespace hk {
namespace {

// Creates the main window and the background window and runs the message loop until the main
// window closes; returns the program's exit status. The main window is not built yet, so for
// now this reports the project folder start-up has prepared and ends.
int RunMainWindow(const std::vector<std::string>& /*arguments*/) {
  const bool hasProject = FindProjectFile("Config.MOX").has_value();
  std::printf("Harbor Kite: project folder %s (%s)\n", BaseFolder().c_str(),
              hasProject ? "Config.MOX found" : "no Config.MOX");
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(BaseFolder(), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string() + (it->is_directory(ec) ? "/" : ""));
  std::sort(names.begin(), names.end());
  std::string contents;
  for (const auto& name : names) contents += " " + name;
  std::printf("Harbor Kite: it holds%s\n", contents.c_str());
  std::printf("Harbor Kite: the main window is not built yet.\n");
  return 0;
}

// Start-up errors end the program with their message.
void ShowStartUpError(const std::string& message) {
  std::fprintf(stderr, "Harbor Kite: %s\n", message.c_str());
}

}  // namespace
}  // namespace hk

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The automation layer's registration switches: nothing to register here.
  if (hk::EndsAtOnce(arguments)) return 0;

  // Deletes the working folder when the program ends, also after a failed start.
  hk::TStartUpCleanUp cleanUp;
  try {
    hk::PrepareBaseFolder("/proc/self/exe", hk::ExecutableFolder());
    return hk::RunMainWindow(arguments);
  } catch (const std::exception& error) {
    hk::ShowStartUpError(error.what());
    return 1;
  }
}
