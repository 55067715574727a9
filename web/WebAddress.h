#pragma once

#include <optional>
#include <string>

namespace hk {

// What Navigate2 makes of its text: an address with a scheme stays as it is, an absolute local
// path (or a relative one that names an existing file) becomes a file: address, and anything
// else is taken for a web address without its "http://".
std::string AddressToUri(const std::string& text);

// The script of a "javascript:" address (the scheme in any case), with its %XX escapes
// decoded as a browser decodes them; nothing for other addresses.
std::optional<std::string> ScriptOfAddress(const std::string& text);

}  // namespace hk
