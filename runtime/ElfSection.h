#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hk {

// A file that is not a little-endian ELF file with a sound section table.
class EElfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a section's bytes lie in the file.
struct TElfSection {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// The section of that name in the ELF file (64- or 32-bit, little-endian); nothing when the
// file has no such section or the section has no bytes in the file. Throws std::system_error
// when the file cannot be read and EElfError when it is no ELF file of those kinds.
std::optional<TElfSection> FindElfSection(const std::string& elfFile, std::string_view name);

// Writes the section's bytes to target (created or replaced). False, and no file written, when
// there is no such section. Throws as FindElfSection, and std::system_error when target
// cannot be written.
bool CopyElfSection(const std::string& elfFile, std::string_view name, const std::string& target);
// Writes the bytes of a section FindElfSection has found to target (created or replaced).
// Throws std::system_error when a file cannot be read or written.
void CopyElfSection(const std::string& elfFile, const TElfSection& section, const std::string& target);

// Writes to outFile a copy of elfFile that carries payloadFile's bytes as the section name
// (replacing a section of that name). The program headers are untouched, so an executable
// still runs as before; the new bytes, a grown section-name table and the section table go
// after the old end of the file. outFile gets elfFile's permission bits.
void AddElfSection(const std::string& elfFile, std::string_view name, const std::string& payloadFile,
                   const std::string& outFile);

}  // namespace hk
