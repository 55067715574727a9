#pragma once

#include <string>

namespace hk {

// The two process-wide folders of start-up. BaseFolder ends with "/"; every project-relative
// file name is resolved against it. WorkFolder is the private folder a packaged browser
// unpacks into (no trailing "/"); it is empty when the program runs from plain files.
const std::string& WorkFolder();
const std::string& BaseFolder();
void SetWorkFolder(std::string folder);
void SetBaseFolder(std::string folder);

// The temp folder ($TMPDIR, else /tmp), ending with "/".
std::string TempFolder();

// $XDG_DATA_HOME and $XDG_CONFIG_HOME with their usual defaults below $HOME, read at every
// call so that a changed environment is honoured. No trailing "/".
std::string UserDataFolder();
std::string UserConfigFolder();

// Where per-user programs are installed: the user data folder followed by "/".
std::string ProgramFilesFolder();

// The desktop's special folders by their classic index: 0 Desktop, 1 Favorites, 2 Fonts,
// 3 NetHood, 4 Programs, 5 Recent, 6 SendTo, 7 Start Menu, 8 Startup, 9 Templates.
// An index without a folder on this system, or outside 0 to 9, gives the empty text.
std::string ShellFolder(int index);

// "Moxweb1", "Moxweb2", ...: a unique component name for every skinned button control.
std::string NextComponentName();

// The text before the last blank; empty when there is no blank or the blank comes first.
std::string StripLastWord(const std::string& text);

}  // namespace hk
