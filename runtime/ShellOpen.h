#pragma once

#include <string>
#include <vector>

namespace hk {

// Opens a file, a program, a document or an address the way the desktop's "open" does:
// - an existing file with the execute bit is started directly, with the parameters split into
//   arguments like a shell would split them (double and single quotes, backslash), but no
//   shell runs, so nothing in them is expanded or interpreted;
// - any other existing file or folder, and an address ("scheme:..."), is opened with its
//   default application; the parameters are not used;
// - a bare word that is neither is looked up on PATH and started with the parameters.
// A relative file name counts from the current folder, which is also the started program's
// current folder. Returns false when nothing could be started; nothing is shown.
bool ShellOpen(const std::string& file, const std::string& parameters);

// Opens an address or a document with the desktop's default application.
bool OpenWithDefaultApplication(const std::string& addressOrPath);

// Starts the desktop's default client of a kind, without arguments: "Mail" (the handler of
// mailto: addresses), "News" (news:), "Internet Call" (callto:), "Calendar" (text/calendar)
// or "Contacts" (text/vcard). False when the kind is unknown or has no default client.
bool LaunchDefaultClient(const std::string& kind);

// The parameters split into arguments as ShellOpen does; unbalanced quotes fall back to a
// split at blanks.
std::vector<std::string> SplitParameters(const std::string& parameters);

}  // namespace hk
