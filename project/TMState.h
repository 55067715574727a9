#pragma once

#include "TMMox.h"

namespace hk {

// A named, stored copy of element blocks. Its lines are kept unread and parsed again every time
// the state is applied (TMWModel::ApplyState).
class TMState : public TMMox {
 public:
  using TMMox::TMMox;

  // Stores every line after index, unread, up to a line exactly "endState", on which index is
  // left. The mode plays no part.
  void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;

  const ProjectLines& Lines() const { return lines_; }

 private:
  ProjectLines lines_;
};

}  // namespace hk
