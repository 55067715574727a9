/*
 * Runs a worker thread that reads each span's bytes from the source, copying stored ones and
 * inflating the rest, and queues them as pieces for one consumer that calls Next and then Recycle
 * on each piece. One mutex guards the queue, the spare buffers and the count of pieces under way.
 * Of the two condition variables, one wakes the consumer when a piece arrives and the other wakes
 * the producer once that count has dropped back.
 */
#include "EntryProducer.h"

#include <algorithm>
#include <system_error>

#include "Inflater.h"

namespace hk {

TEntryProducer::TEntryProducer(TByteSource& source, std::uint64_t dataLimit, std::vector<TEntrySpan> spans)
    : source_(source), dataLimit_(dataLimit), spans_(std::move(spans)), thread_([this] { Run(); }) {}

TEntryProducer::~TEntryProducer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  roomFreed_.notify_all();
  thread_.join();
}

TEntryPiece TEntryProducer::Next() {
  std::unique_lock lock(mutex_);
  consumerWaiting_ = true;
  // Waits until a piece is queued or the worker has finished; finished_ with an empty queue means
  // no piece will come.
  pieceReady_.wait(lock, [this] { return !ready_.empty() || finished_; });
  consumerWaiting_ = false;
  if (ready_.empty()) return TEntryPiece{{}, true, true};  // asked beyond the last entry
  TEntryPiece piece = std::move(ready_.front());
  ready_.pop_front();
  return piece;
}

void TEntryProducer::Recycle(TEntryPiece piece) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(piece.Bytes));
    --underWay_;
    // Wakes the producer only once the count drops to kResumeAt: with 8 under way it sleeps until
    // four have been given back.
    wake = producerWaiting_ && underWay_ <= kResumeAt;
  }
  if (wake) roomFreed_.notify_one();
}

bool TEntryProducer::Deliver(TEntryPiece piece) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    // Once stopping, the piece is dropped and the worker returns.
    if (stopping_) return false;
    ready_.push_back(std::move(piece));
    wake = consumerWaiting_;
  }
  if (wake) pieceReady_.notify_one();
  return true;
}

void TEntryProducer::Run() {
  try {
    TSourceReader reader(source_, 0, dataLimit_);
    TInflater inflater;
    for (const TEntrySpan& span : spans_) {
      if (span.Size > 0) ProduceEntry(reader, inflater, span);
      std::lock_guard lock(mutex_);
      // Stopping is checked between entries as well as between pieces.
      if (stopping_) break;
    }
  } catch (...) {
    // Only memory can run out here; the consumer then sees the entries end early.
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  // Wakes a consumer waiting in Next so that it sees finished_.
  pieceReady_.notify_one();
}

void TEntryProducer::ProduceEntry(TSourceReader& reader, TInflater& inflater, const TEntrySpan& span) {
  // An offset past the data limit reads nothing: got stays 0 and the entry ends in one failed,
  // empty piece.
  const bool inside = span.Offset <= dataLimit_;
  if (inside) reader.Seek(span.Offset);
  if (!span.Stored) inflater.Reset();

  for (std::uint64_t left = span.Size; left > 0;) {
    TEntryPiece piece;
    {
      std::unique_lock lock(mutex_);
      if (underWay_ >= kPiecesUnderWay) {
        producerWaiting_ = true;
        roomFreed_.wait(lock, [this] { return underWay_ <= kResumeAt || stopping_; });
        producerWaiting_ = false;
      }
      if (stopping_) return;
      ++underWay_;
      if (!spare_.empty()) {
        piece.Bytes = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    const std::size_t want = std::min<std::uint64_t>(kPieceSize, left);
    // Memory given back keeps its length, so only bytes it never held are zeroed here.
    piece.Bytes.resize(want);
    std::size_t got = 0;
    try {
      if (inside) got = span.Stored ? reader.Read(piece.Bytes.data(), want) : inflater.Produce(reader, piece.Bytes.data(), want);
    } catch (const std::system_error&) {
      got = 0;  // the archive could not be read here
    }
    piece.Bytes.resize(got);
    left -= got;
    // A short piece marks the entry failed and last, so the consumer moves on to the next entry's
    // pieces.
    piece.Failed = got < want;
    piece.Last = left == 0 || piece.Failed;
    const bool last = piece.Last;
    if (!Deliver(std::move(piece)) || last) return;
  }
}

}  // namespace hk
