#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hk {

// A value that had to be a whole number and was not. Block readers add the file, the line
// and the open block before the error leaves the reader.
class NotANumber : public std::runtime_error {
 public:
  explicit NotANumber(std::string_view value);
};

// A plain decimal integer that fits 32 bits, with an optional sign; nothing else around it.
std::optional<int> TryInteger(std::string_view value);
// The same, raising NotANumber when the value does not convert. Element keys whose value must
// be a number (sizes, positions, colours) read it with this.
int ToInteger(std::string_view value);

// Project flags are on exactly when the value is "1".
inline bool IsOn(std::string_view value) { return value == "1"; }

// The ASCII lower-case form of a text: for the fixed words that projects may write in any case.
std::string AsciiLower(std::string_view text);

}  // namespace hk
