#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace hk {

// A value may bring back its own placeholder (a global variable A whose value holds "<_A_>"),
// which would expand without end. An expansion therefore stops after this many replacements or
// once the text has grown past this length, and returns the text as far as it was expanded.
inline constexpr int kMaxPlaceholderReplacements = 1000;
inline constexpr std::size_t kMaxExpandedLength = 64 * 1024;

// Replaces the placeholders "<_word_>" of text one at a time, always the first "<_" with the
// first "_>" of the whole text, by resolve(word); the search starts again at the beginning after
// each replacement, so a value that holds a placeholder is expanded in its turn. A missing "_>",
// or one before the first "<_", ends the expansion and leaves the rest as it is.
std::string ExpandPlaceholders(std::string_view text,
                               const std::function<std::string(std::string_view word)>& resolve);

}  // namespace hk
