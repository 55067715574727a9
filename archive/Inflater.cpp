#include "Inflater.h"

#include <new>

namespace hk {

TInflater::TInflater() {
  if (::inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
}

TInflater::~TInflater() { ::inflateEnd(&stream_); }

void TInflater::Reset() {
  ::inflateReset(&stream_);
  headerRead_ = false;
  ended_ = false;
}

bool TInflater::ReadHeader(TSourceReader& input) {
  unsigned char header[2];
  if (input.Read(reinterpret_cast<char*>(header), sizeof header) != sizeof header) return false;
  // Deflate with a window of at most 32 KiB, no preset dictionary, and the header's check bits.
  const bool deflate = (header[0] & 0x0F) == Z_DEFLATED && (header[0] >> 4) <= 7;
  const bool noDictionary = (header[1] & 0x20) == 0;
  return deflate && noDictionary && ((header[0] << 8) | header[1]) % 31 == 0;
}

std::size_t TInflater::Produce(TSourceReader& input, char* out, std::size_t length) {
  if (!headerRead_ && !ended_) {
    headerRead_ = true;
    if (!ReadHeader(input)) ended_ = true;
  }
  stream_.next_out = reinterpret_cast<Bytef*>(out);
  stream_.avail_out = static_cast<uInt>(length);
  while (stream_.avail_out > 0 && !ended_) {
    const auto [data, available] = input.Peek();
    stream_.next_in = reinterpret_cast<const Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(available);
    const int result = ::inflate(&stream_, Z_NO_FLUSH);
    input.Consume(available - stream_.avail_in);
    // Z_BUF_ERROR means no progress was possible: the input has run out.
    if (result != Z_OK) ended_ = true;
  }
  return length - stream_.avail_out;
}

}  // namespace hk
