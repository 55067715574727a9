#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ProjectLines.h"
#include "TMMox.h"

namespace hk {

// Reads a block of named sub-blocks, as hooks ("Hook" lines) and behaviours ("ActionList"
// lines) have them: a line with the key key starts a sub-block, made by start with the line's
// value; the line after it is skipped unread and the sub-block reads its own block from there.
// Every other line is passed over; the block ends at a line exactly "end".
template <class Start>
void ReadNamedBlocks(const ProjectLines& lines, std::size_t& index, ReadMode mode,
                     std::string_view key, Start start) {
  const std::size_t open = index;
  while (true) {
    const std::string& line = lines.Next(index, open);
    if (line == "end") break;
    if (KeyOf(line) != key) continue;
    TMMox& block = start(ValueOf(line));
    lines.Next(index, open);  // not interpreted
    block.ReadBlock(lines, index, mode);
  }
}

}  // namespace hk
