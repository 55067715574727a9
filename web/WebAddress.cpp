/*
 * Turns what a user typed into an address the engine can load, and pulls the script out of a
 * javascript: address, for WebBrowser::Navigate2. GLib does the scheme parsing and the file-name
 * work.
 */
#include "WebAddress.h"

#include <glib.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace hk {
namespace {

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFree>;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes valid %XX escapes and leaves every other "%" as it is, as browsers do for scripts.
std::string DecodeEscapes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two more characters and two hex digits, otherwise the "%" is copied as it
    // is: "a%20b%zz" gives "a b%zz".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A relative path is resolved against the current directory. When no file: URI can be made, the
// path comes back unchanged.
std::string FileUri(const std::string& path) {
  GText absolute(g_canonicalize_filename(path.c_str(), nullptr));
  GText uri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
  return uri ? uri.get() : path;
}

}  // namespace

std::string AddressToUri(const std::string& text) {
  if (text.empty()) return "about:blank";
  GText scheme(g_uri_parse_scheme(text.c_str()));
  if (scheme && std::strlen(scheme.get()) > 1) return text;
  if (text[0] == '/' || g_file_test(text.c_str(), G_FILE_TEST_EXISTS)) return FileUri(text);
  return "http://" + text;
}

std::optional<std::string> ScriptOfAddress(const std::string& text) {
  static constexpr std::string_view kScheme = "javascript:";
  if (text.size() < kScheme.size() || g_ascii_strncasecmp(text.c_str(), kScheme.data(), kScheme.size()) != 0)
    return std::nullopt;
  return DecodeEscapes(text.substr(kScheme.size()));
}

}  // namespace hk
