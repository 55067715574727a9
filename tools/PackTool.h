#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hk {

// harbor-kite-pack: builds, lists and extracts archives and puts a package into a copy of the
// browser program. arguments excludes the program name. Returns the exit status: 0 on success,
// 1 on any failure, whose message goes to err.
int RunPackTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace hk
