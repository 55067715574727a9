/*
 * Converts project values to integers and ASCII lower case. A failed conversion raises an
 * exception that quotes the value.
 */
#include "ProjectValues.h"

#include <charconv>

namespace hk {

NotANumber::NotANumber(std::string_view value)
    : std::runtime_error("\"" + std::string(value) + "\" is not a whole number") {}

std::optional<int> TryInteger(std::string_view value) {
  // from_chars accepts a leading minus but not a plus, so one plus is stripped here. "+-5" is then
  // refused rather than read as minus five.
  if (!value.empty() && value.front() == '+') {
    value.remove_prefix(1);
    if (!value.empty() && value.front() == '-') return std::nullopt;
  }
  int result = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // Overflow sets an error and trailing text leaves end short, so "12a", "", and "99999999999" all
  // give nullopt.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return result;
}

int ToInteger(std::string_view value) {
  if (const auto number = TryInteger(value)) return *number;
  throw NotANumber(value);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace hk
