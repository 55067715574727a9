#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hk::test {

// Assembles archives byte by byte, independently of the writer under test, so that reader
// and writer cannot share a mistake. Every field can be set to a wrong value on purpose.
struct HandEntry {
  HandEntry(std::string name, std::string data, bool stored = false, std::string path = "")
      : name(std::move(name)), data(std::move(data)), stored(stored), path(std::move(path)) {}

  std::string name;
  std::string data;  // the file's bytes
  bool stored;       // false: the data is written as a zlib stream
  std::string path;  // stored path field
  // Fields to write instead of the true values.
  std::optional<std::uint32_t> size, crc, offset;
  std::optional<std::string> stream;  // written instead of the data's zlib stream
};

struct HandArchive {
  std::vector<HandEntry> entries;
  bool compressDirectory = false;
  // Fields to write instead of the true values.
  std::optional<std::int32_t> count;
  std::optional<std::uint32_t> directoryOffset;
  std::string directoryOverride;       // when not empty, written instead of the directory
  std::string Build() const;
};

std::string Deflate(const std::string& data);
std::uint32_t Crc(const std::string& data);
void PutU32(std::string& out, std::size_t at, std::uint32_t value);
// Recomputes the footer's CRC after a test has changed bytes before the footer.
void FixFooterCrc(std::string& archive);

}  // namespace hk::test
