/*
 * Implements the desktop's "open" with GLib and GIO. ShellOpen chooses between spawning an
 * executable directly, handing a path or address to its default application, and looking a bare
 * word up on PATH. Parameters become an argv through SplitParameters, so no shell runs. GText and
 * AppInfoPtr release GLib strings and GAppInfo references when they go out of scope.
 */
#include "ShellOpen.h"

#include <gio/gio.h>
#include <unistd.h>

#include <memory>
#include <sstream>

namespace hk {
namespace {

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFree>;

struct ObjectUnref {
  void operator()(void* p) const { g_object_unref(p); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, ObjectUnref>;

bool IsAddress(const std::string& text) {
  // "c:" and the like are no addresses; a scheme has at least two characters.
  GText scheme(g_uri_parse_scheme(text.c_str()));
  // A null scheme means there is no "scheme:" prefix, so the text is no address.
  return scheme && std::string(scheme.get()).size() > 1;
}

std::string AbsolutePath(const std::string& path) {
  // A relative path is resolved against the current folder, and "." and ".." components are
  // removed.
  GText absolute(g_canonicalize_filename(path.c_str(), nullptr));
  return absolute.get();
}

bool IsExecutableFile(const std::string& path) {
  // The file must be regular, so a folder with the execute bit is opened rather than spawned.
  return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR) && ::access(path.c_str(), X_OK) == 0;
}

bool Spawn(const std::string& program, const std::string& parameters) {
  std::vector<std::string> args = SplitParameters(parameters);
  // The program's own path becomes argv[0].
  args.insert(args.begin(), program);
  std::vector<gchar*> argv;
  // argv points into the strings of args, which stay alive until the spawn returns. g_spawn_async
  // needs the null terminator pushed next.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib detaches the child, so no zombie stays behind.
  return g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
}

bool LaunchApp(GAppInfo* app) {
  if (!app) return false;
  return g_app_info_launch(app, nullptr, nullptr, nullptr);
}

}  // namespace

std::vector<std::string> SplitParameters(const std::string& parameters) {
  std::vector<std::string> result;
  gint argc = 0;
  gchar** argv = nullptr;
  // Blank-only parameters give no arguments, because g_shell_parse_argv rejects an empty command
  // line.
  if (parameters.find_first_not_of(" \t\r\n") == std::string::npos) return result;
  if (g_shell_parse_argv(parameters.c_str(), &argc, &argv, nullptr)) {
    for (gint i = 0; i < argc; ++i) result.emplace_back(argv[i]);
    g_strfreev(argv);
    return result;
  }
  // When parsing fails, for example on an unbalanced quote, the text is split at whitespace and
  // quotes stay as ordinary characters. Example: a "b gives the arguments a and "b.
  std::istringstream words(parameters);
  for (std::string word; words >> word;) result.push_back(word);
  return result;
}

bool OpenWithDefaultApplication(const std::string& addressOrPath) {
  std::string uri = addressOrPath;
  if (!IsAddress(addressOrPath)) {
    GText fileUri(g_filename_to_uri(AbsolutePath(addressOrPath).c_str(), nullptr, nullptr));
    if (!fileUri) return false;
    uri = fileUri.get();
  }
  return g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
}

bool ShellOpen(const std::string& file, const std::string& parameters) {
  if (file.empty()) return false;
  // An existing file takes precedence over the address and PATH readings, so a local file named
  // like "x:y" opens as a file.
  if (g_file_test(file.c_str(), G_FILE_TEST_EXISTS)) {
    const std::string path = AbsolutePath(file);
    if (IsExecutableFile(path)) return Spawn(path, parameters);
    return OpenWithDefaultApplication(path);
  }
  if (IsAddress(file)) return OpenWithDefaultApplication(file);
  // Only a name without "/" is looked up on PATH, so a missing path that contains "/" gives false.
  if (file.find('/') == std::string::npos) {
    GText program(g_find_program_in_path(file.c_str()));
    if (program) return Spawn(program.get(), parameters);
  }
  return false;
}

bool LaunchDefaultClient(const std::string& kind) {
  struct Client {
    const char* kind;
    const char* scheme;
    const char* contentType;
  };
  static constexpr Client kClients[] = {
      {"Mail", "mailto", nullptr},
      {"News", "news", nullptr},
      {"Internet Call", "callto", nullptr},
      {"Calendar", nullptr, "text/calendar"},
      {"Contacts", nullptr, "text/vcard"},
  };
  for (const Client& client : kClients) {
    // The kind must match exactly, case included.
    if (kind != client.kind) continue;
    // Each table entry has either a scheme or a content type. FALSE means the application need not
    // support URIs.
    AppInfoPtr app(client.scheme ? g_app_info_get_default_for_uri_scheme(client.scheme)
                                 : g_app_info_get_default_for_type(client.contentType, FALSE));
    // A kind without a default application gives a null app, and LaunchApp reports that as false.
    return LaunchApp(app.get());
  }
  return false;
}

}  // namespace hk
