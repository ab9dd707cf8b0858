// One walk over a binary record that either reads it from or writes it to a MemoryStream,
// the direction chosen at construction, so a record's save and load cannot drift apart.
// Reading past the end fails the whole sync; the values then read as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/memory_stream.h"

namespace nax {

class Serializer {
 public:
  enum class Direction { kRead, kWrite };

  Serializer(MemoryStream& stream, Direction direction) : stream_(stream), direction_(direction) {}

  bool IsReading() const { return direction_ == Direction::kRead; }
  // True once a read ran past the end of the stream.
  bool Failed() const { return stream_.Failed(); }

  void SyncU8(uint8_t& value);
  void SyncI32(int32_t& value);
  void SyncF32(float& value);
  // A length byte and up to fieldSize - 1 bytes in a field of `fieldSize` bytes.
  void SyncShortString(std::string& value, size_t fieldSize);
  // `count` bytes that are written as zero and skipped when read.
  void SyncZeros(size_t count);

 private:
  MemoryStream& stream_;
  const Direction direction_;
};

}  // namespace nax
