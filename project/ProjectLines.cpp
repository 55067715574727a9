#include "ProjectLines.h"

#include <cstring>
#include <system_error>

#include "ProjectFiles.h"
#include "Scrambler.h"

namespace hk {

std::string ProjectLines::Where(std::size_t index) const {
  const std::string file = source.empty() ? std::string("project") : source;
  return file + ": line " + std::to_string(firstLineNumber + index);
}

const std::string& ProjectLines::Next(std::size_t& index, std::size_t open,
                                      std::string_view endWord) const {
  // The check comes before the increment, so index never moves past the last line.
  if (index + 1 >= lines.size()) ThrowNoEnd(open, endWord);
  return lines[++index];
}

void ProjectLines::ThrowNoEnd(std::size_t open, std::string_view endWord) const {
  // open may lie past the last line, so the opening line falls back to empty text.
  const std::string opening = open < lines.size() ? lines[open] : std::string();
  throw ProjectError(Where(open) + ": the block \"" + opening + "\" has no \"" +
                     std::string(endWord) + "\" line before the end of the file");
}

std::vector<std::string> SplitLines(std::string_view text) {
  // Everything from the first NUL on is dropped before splitting.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // For "a\r\nb" the CR ends "a" and the LF is skipped, giving "a","b". For "a\n\rb" the CR ends
    // a second, empty line, giving "a","","b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string_view KeyOf(std::string_view line) {
  const auto equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

std::string_view ValueOf(std::string_view line) {
  const auto equals = line.find('=');
  return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

ProjectLines ReadProjectLines(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const std::system_error& error) {
    throw ProjectError("Cannot read the project file \"" + path +
                       "\": " + std::strerror(error.code().value()));
  }
  ProjectLines result{SplitLines(text), path, 1};
  if (!result.lines.empty() && result.lines[0] == kScrambledHeader) DescrambleLines(result.lines);
  return result;
}

std::optional<std::string> ScanUserAgent(const ProjectLines& lines) {
  std::optional<std::string> agent;
  for (const auto& line : lines.lines)
    if (KeyOf(line) == "UserAgent") agent = std::string(ValueOf(line));
  return agent;
}

}  // namespace hk
