#pragma once

#include <zlib.h>

#include <cstddef>

#include "ByteSource.h"

namespace hk {

// One zlib stream being inflated from a reader, piece by piece.
//
// The archive's integrity is the footer's CRC-32 over every stored byte, checked when the
// archive is opened; since inflating is deterministic, the streams' own Adler-32 trailers would
// only check the same bytes a second time. So the zlib header is checked here and the deflate
// data behind it is inflated raw, which saves the per-byte Adler-32 sum.
class TInflater {
 public:
  TInflater();
  ~TInflater();
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Fills out with length bytes; fewer only when the stream ends, is damaged or its input
  // runs out first. Returns how many bytes it produced.
  std::size_t Produce(TSourceReader& input, char* out, std::size_t length);
  // Starts on a new stream.
  void Reset();

 private:
  // Reads and checks the two-byte zlib header; false when it is missing or not one of ours.
  bool ReadHeader(TSourceReader& input);

  z_stream stream_{};
  bool headerRead_ = false;
  bool ended_ = false;
};

}  // namespace hk
