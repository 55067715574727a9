#include "SettingsKey.h"

#include "KUtilities.h"

#include <glib.h>

#include <cstdio>
#include <memory>

namespace hk {
namespace {

constexpr const char* kGroup = "Values";

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

// Value names are free text, but an INI key may not hold "=", start a group with "[", start a
// comment with "#", hold line breaks, or begin or end with a blank. Such characters are
// written as "%XX"; the empty name (the unnamed value) is written as "%00".
std::string EncodeValueName(const std::string& name) {
  if (name.empty()) return "%00";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool edge = i == 0 || i + 1 == name.size();
    const bool special = c == '%' || c == '=' || c == '[' || c == ']' || c < 0x20 || c == 0x7f ||
                         (i == 0 && c == '#') || (edge && c == ' ');
    if (!special) {
      out += static_cast<char>(c);
      continue;
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    out += hex;
  }
  return out;
}

KeyFilePtr Load(const std::string& path) {
  KeyFilePtr file(g_key_file_new());
  // A missing or damaged file reads as an empty key.
  g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
  return file;
}

bool Save(GKeyFile* file, const std::string& path) {
  // g_key_file_save_to_file writes a temporary file and renames it over the old one.
  return g_key_file_save_to_file(file, path.c_str(), nullptr);
}

}  // namespace

std::optional<SettingsKey> SettingsKey::Open(const std::string& name, bool create) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const std::string folder = UserConfigFolder() + "/Tessaly";
  SettingsKey key(folder + "/" + name + ".ini");
  if (g_file_test(key.path_.c_str(), G_FILE_TEST_IS_REGULAR)) return key;
  if (!create) return std::nullopt;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return std::nullopt;
  KeyFilePtr empty(g_key_file_new());
  if (!Save(empty.get(), key.path_)) return std::nullopt;
  return key;
}

std::optional<std::string> SettingsKey::ReadText(const std::string& valueName) const {
  KeyFilePtr file = Load(path_);
  gchar* text = g_key_file_get_string(file.get(), kGroup, EncodeValueName(valueName).c_str(), nullptr);
  if (!text) return std::nullopt;
  std::string result(text);
  g_free(text);
  return result;
}

bool SettingsKey::WriteText(const std::string& valueName, const std::string& text) {
  KeyFilePtr file = Load(path_);
  g_key_file_set_string(file.get(), kGroup, EncodeValueName(valueName).c_str(), text.c_str());
  return Save(file.get(), path_);
}

bool SettingsKey::ReplaceAll(const std::vector<std::pair<std::string, std::string>>& values) {
  KeyFilePtr file = Load(path_);
  g_key_file_remove_group(file.get(), kGroup, nullptr);
  for (const auto& [name, text] : values)
    g_key_file_set_string(file.get(), kGroup, EncodeValueName(name).c_str(), text.c_str());
  return Save(file.get(), path_);
}

}  // namespace hk
