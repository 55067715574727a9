/*
 * Builds a fake desktop for the whole test process. SetUp makes a temp folder, points the XDG
 * variables at it, writes a recorder script, and registers the script as the default application
 * for the listed types. WaitForLaunches then reads back the recorder's log. The folder is held in
 * a function-local static so that the static members share it; Root and Log dereference it, so
 * they need SetUp to have run.
 */
#include "FakeDesktop.h"

#include "GtkTest.h"
#include "TempFolder.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace hk::test {

std::unique_ptr<TempFolder>& FakeDesktop::Folder() {
  static std::unique_ptr<TempFolder> folder;
  return folder;
}

std::string FakeDesktop::Root() { return Folder()->path(); }
std::string FakeDesktop::Log() { return Root() + "/launched.log"; }

void FakeDesktop::WriteScript(const std::string& path, const std::string& text) {
  WriteFile(path, text);
  ::chmod(path.c_str(), 0755);
}

void FakeDesktop::SetUp() {
  Folder() = std::make_unique<TempFolder>();
  const std::string data = Root() + "/data", config = Root() + "/config";
  std::filesystem::create_directories(data + "/applications");
  std::filesystem::create_directories(config);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  // The system folders stay for the MIME database; the defaults below take precedence.
  ::setenv("XDG_DATA_DIRS", (data + ":/usr/local/share:/usr/share").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", config.c_str(), 1);
  const std::string recorder = Root() + "/recorder";
  // Each launch appends one line, the working folder and the arguments joined by '|'.
  WriteScript(recorder, "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$*\" >> \"" + Log() + "\"\n");
  const std::vector<std::string> types = {"x-scheme-handler/mailto", "x-scheme-handler/news",
                                          "x-scheme-handler/callto", "text/calendar",
                                          "text/vcard",              "x-scheme-handler/http",
                                          "text/plain"};
  std::string mimeTypes, defaults = "[Default Applications]\n";
  for (const std::string& type : types) {
    mimeTypes += type + ";";
    // Each type gets its own default line, such as text/plain=hk-recorder.desktop.
    defaults += type + "=hk-recorder.desktop\n";
  }
  WriteFile(data + "/applications/hk-recorder.desktop",
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder + " %u\nMimeType=" + mimeTypes + "\n");
  WriteFile(config + "/mimeapps.list", defaults);
}

// Releases the TempFolder; after this, Root and Log have no folder to read.
void FakeDesktop::TearDown() { Folder().reset(); }

std::vector<std::string> FakeDesktop::WaitForLaunches(size_t n) {
  std::vector<std::string> lines;
  // The whole log is read again on every try, with lines cleared first, so no line is counted
  // twice. A log that does not exist yet counts as empty. On timeout, whatever lines were read
  // come back, possibly fewer than n.
  RunUntil([&] {
    lines.clear();
    gchar* text = nullptr;
    if (g_file_get_contents(Log().c_str(), &text, nullptr, nullptr)) {
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      g_free(text);
    }
    return lines.size() >= n;
  });
  return lines;
}

}  // namespace hk::test
