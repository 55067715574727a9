#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TMMox.h"

namespace hk {

class TMListAction;

// Action lists nested deeper than this do not run: a behaviour that calls itself, directly or
// through other lists, stops here instead of exhausting the stack.
inline constexpr int kMaxListRunDepth = 64;

// A named list of actions in a behaviour; an action whose target is the behaviour's control and
// whose command is the list's name runs it with its expanded parameter.
class TMActionList : public TMMox {
 public:
  using TMMox::TMMox;

  // The list variant: every line exactly "Object=Action" makes a list action that reads its
  // block; other lines are passed over.
  void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;

  // Pushes parameter, runs every action in order, pops. When kMaxListRunDepth lists are already
  // running inside each other, does nothing.
  void Run(std::string parameter);

  // Field index of the parameter of the innermost running call: the text split at commas (two
  // commas in a row give an empty field, a comma at the end adds none); empty when there is no
  // such field.
  std::string ParameterField(std::size_t index) const;

  const std::vector<TMListAction*>& Actions() const { return actions_; }

 private:
  std::vector<TMListAction*> actions_;
  std::vector<std::string> parameters_;
};

}  // namespace hk
