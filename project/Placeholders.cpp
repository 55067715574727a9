/*
 * Expands placeholders by repeatedly replacing the first "<_" to first "_>" span with
 * resolve(word) until none is left or a limit from Placeholders.h is reached. A trace line then
 * records the cut-off text.
 */
#include "Placeholders.h"

#include "Trace.h"

namespace hk {

std::string ExpandPlaceholders(std::string_view text,
                               const std::function<std::string(std::string_view word)>& resolve) {
  std::string result(text);
  for (int replacements = 0;; ++replacements) {
    const auto open = result.find("<_");
    if (open == std::string::npos) break;
    const auto close = result.find("_>");
    if (close == std::string::npos || close < open) break;
    // The limits are checked only when another placeholder is waiting. Text that grew past the
    // length but holds no more placeholders returns with no trace line.
    if (replacements == kMaxPlaceholderReplacements || result.size() > kMaxExpandedLength) {
      if (Trace::On())
        Trace::Line("placeholders: expansion stopped after " + std::to_string(replacements) +
                    " replacements at " + std::to_string(result.size()) +
                    " characters, kept as " + Trace::Quote(result.substr(0, 200)));
      break;
    }
    // "<_>" opens and closes at once: its word is empty.
    const auto wordStart = open + 2;
    const std::string word =
        close > wordStart ? result.substr(wordStart, close - wordStart) : std::string();
    // For "<_A_>" at offset 0, close is 3, so the five characters 0 to 4 give way to resolve("A").
    result.replace(open, close + 2 - open, resolve(word));
  }
  return result;
}

}  // namespace hk
