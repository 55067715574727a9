#pragma once

#include <string>
#include <string_view>

namespace hk {

// Texts from projects and archives are bytes in the code page their author's system used.
// They are shown and used as file names in UTF-8: text that already is valid UTF-8 stays as
// it is, any other text is read as Windows-1252.
bool IsValidUtf8(std::string_view bytes);
std::string ToDisplayText(std::string_view bytes);

}  // namespace hk
