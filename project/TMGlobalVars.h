#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TMMox.h"

namespace hk {

// The global variables of one main window: every line of every GlobalVars block, as written and
// in file order. A line's key is the variable's name (compared with case), its value the
// variable's value; of two lines with the same name the first counts.
class TMGlobalVars : public TMMox {
 public:
  using TMMox::TMMox;

  // Appends the whole line, whatever the mode.
  void ReadProperty(std::string_view line, ReadMode mode) override;

  bool HasVariable(std::string_view name) const;
  // The value of the first line with this key, or the empty text.
  std::string GetVariable(std::string_view name) const;

 private:
  const std::string* Find(std::string_view name) const;

  std::vector<std::string> lines_;
};

}  // namespace hk
