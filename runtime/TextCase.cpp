/*
 * Case-insensitive text comparison and case folding, with a byte-wise ASCII path and a Unicode
 * path through GLib for everything else.
 */
#include "TextCase.h"

#include <glib.h>

#include <memory>

#include "SystemCodePage.h"

namespace hk {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  // Pure ASCII text is lowered byte by byte, with no conversion or allocation by GLib.
  if (IsAscii(text)) {
    std::string out(text);
    for (char& c : out) c = g_ascii_tolower(c);
    return out;
  }
  const std::string utf8 = ToDisplayText(text);
  std::unique_ptr<gchar, decltype(&g_free)> folded(
      g_utf8_casefold(utf8.data(), static_cast<gssize>(utf8.size())), &g_free);
  // When g_utf8_casefold returns null, the converted text is used unfolded.
  return folded ? std::string(folded.get()) : utf8;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
    return true;
  }
  // Lengths are not compared here, because Unicode folding can change a text's length.
  return FoldCase(a) == FoldCase(b);
}

}  // namespace hk
