#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hk {

// The first line of a project file whose other lines are stored scrambled.
inline constexpr std::string_view kScrambledHeader = "Moxweb=V3.0E";

// The lines of a project file, or the stored lines of a state, together with what an error
// message needs to point a project author at the right place in the file.
struct ProjectLines {
  std::vector<std::string> lines;
  std::string source;              // the file the lines came from; empty for lines made in memory
  std::size_t firstLineNumber = 1; // the file's line number of lines[0]

  std::size_t size() const { return lines.size(); }
  const std::string& operator[](std::size_t index) const { return lines[index]; }

  // Moves index to the next line of the block opened at open and returns that line; raises
  // ProjectError when the block runs past the last line without its endWord.
  const std::string& Next(std::size_t& index, std::size_t open,
                          std::string_view endWord = "end") const;
  // "<source>: line <n>" for the line at index (the index may lie past the last line).
  std::string Where(std::size_t index) const;
  // Raised when a block opened at index open runs past the last line without endWord.
  [[noreturn]] void ThrowNoEnd(std::size_t open, std::string_view endWord) const;
};

// A project that cannot be read: the message names the file and, where it helps, the line.
class ProjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits text into lines: a line ends at CR, at LF or at the pair CR LF (LF CR is two ends);
// a NUL byte ends the text; a line break after the last line adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The text before the first "="; empty when the line has none.
std::string_view KeyOf(std::string_view line);
// The text after the first "="; the whole line when it has none.
std::string_view ValueOf(std::string_view line);

// Reads a project file whole and descrambles it when its header asks for it. Raises
// ProjectError naming the file when it cannot be read.
ProjectLines ReadProjectLines(const std::string& path);

// The value of the last line (the header included) whose key is "UserAgent", if any.
std::optional<std::string> ScanUserAgent(const ProjectLines& lines);

}  // namespace hk
