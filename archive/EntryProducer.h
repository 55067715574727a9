#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ByteSource.h"

namespace hk {

class TInflater;

// Where an entry's bytes lie in the archive and how many it makes.
struct TEntrySpan {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
  bool Stored = false;
};

// The next bytes of an entry, in order.
struct TEntryPiece {
  std::vector<char> Bytes;
  bool Last = false;    // the entry's bytes end with this piece
  bool Failed = false;  // the entry could not be produced to its full size: Bytes is what was
};

// Produces the bytes of entries one after another on a thread of its own, so that inflating
// overlaps with the writing of files on the calling thread (on a machine with more than one
// core, extraction then takes about as long as writing the files alone). At most
// kPiecesUnderWay pieces of up to kPieceSize bytes exist at a time, so memory does not grow
// with entry size. An entry that fails ends with a failed piece, and the next one follows.
class TEntryProducer {
 public:
  static constexpr std::size_t kPieceSize = 64 * 1024;
  static constexpr std::size_t kPiecesUnderWay = 8;
  // A producer that found no room waits until this many pieces are under way at most, so that
  // it wakes once for several pieces instead of once for each piece given back.
  static constexpr std::size_t kResumeAt = kPiecesUnderWay / 2;

  // Entries of size 0 produce no piece.
  TEntryProducer(TByteSource& source, std::uint64_t dataLimit, std::vector<TEntrySpan> spans);
  ~TEntryProducer();
  TEntryProducer(const TEntryProducer&) = delete;
  TEntryProducer& operator=(const TEntryProducer&) = delete;

  // The next piece, waiting until it is there.
  TEntryPiece Next();
  // Gives a piece's memory back for the pieces to come.
  void Recycle(TEntryPiece piece);

 private:
  void Run();
  void ProduceEntry(TSourceReader& reader, TInflater& inflater, const TEntrySpan& span);
  // Hands a piece over, waiting for room; false when the producer is being stopped.
  bool Deliver(TEntryPiece piece);

  TByteSource& source_;
  std::uint64_t dataLimit_;
  std::vector<TEntrySpan> spans_;

  std::mutex mutex_;
  std::condition_variable pieceReady_;  // the consumer waits on it
  std::condition_variable roomFreed_;   // the producer waits on it
  bool consumerWaiting_ = false;
  bool producerWaiting_ = false;
  std::deque<TEntryPiece> ready_;
  std::vector<std::vector<char>> spare_;
  std::size_t underWay_ = 0;  // pieces made and not yet given back
  bool stopping_ = false;
  bool finished_ = false;
  std::thread thread_;  // declared last: it starts once everything above exists
};

}  // namespace hk
