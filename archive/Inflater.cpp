#include "Inflater.h"

#include <new>

namespace hk {

TInflater::TInflater() {
  if (::inflateInit(&stream_) != Z_OK) throw std::bad_alloc();
}

TInflater::~TInflater() { ::inflateEnd(&stream_); }

void TInflater::Reset() {
  ::inflateReset(&stream_);
  ended_ = false;
}

std::size_t TInflater::Produce(TSourceReader& input, char* out, std::size_t length) {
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
