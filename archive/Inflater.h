#pragma once

#include <zlib.h>

#include <cstddef>

#include "ByteSource.h"

namespace hk {

// One zlib stream being inflated from a reader, piece by piece.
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
  z_stream stream_{};
  bool ended_ = false;
};

}  // namespace hk
